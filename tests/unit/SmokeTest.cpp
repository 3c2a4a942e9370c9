/*
 * Creates a game headless and checks that five timer calls count five ticks.
 */
#include <gtest/gtest.h>
#include "shell/Game.h"
#include "platform/HeadlessMachine.h"
TEST(Smoke, Builds) { orbitex::HeadlessMachine m; auto g = std::make_unique<orbitex::Game>(m); orbitex::FormCreate(*g); for (int i=0;i<5;++i) orbitex::DXTimer1Timer(*g); EXPECT_EQ(g->shell.TickCount, 5); }
