// SDL front end: to come
