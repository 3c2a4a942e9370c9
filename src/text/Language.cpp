// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Language.h"

namespace orbitex {

namespace {

bool Set(const char* v) { return v != nullptr && v[0] != '\0'; }

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
    // Without a separator find_first_of gives npos and the whole name is kept.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language == "C" || language == "POSIX") return "";
    return std::string(language);
}

std::string ChooseLanguage(std::string_view flag, const LocaleEnvironment& env,
                           const std::function<bool(const std::string&)>& have) {
    // The flag is returned as given, without asking `have`, so the caller has to deal with a
    // language that is not there.
    if (!flag.empty()) return std::string(flag);
    const char* locale = Set(env.LcAll) ? env.LcAll : Set(env.LcMessages) ? env.LcMessages : env.Lang;
    // All the variables may be unset, which leaves `locale` null; Set guards against that before a
    // view is made of it.
    const std::string own = Set(locale) ? LanguageOfLocale(locale) : "";
    if (own.empty()) return "en";
    if (Set(env.Language)) {
        std::string_view list = env.Language;
        while (!list.empty()) {
            const size_t colon = list.find(':');
            const std::string language = LanguageOfLocale(list.substr(0, colon));
            // Empty entries and C are skipped. For "fr:de" with only German at hand, "fr" is
            // refused and "de" returned.
            if (!language.empty() && have(language)) return language;
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    return have(own) ? own : "en";
}

}  // namespace orbitex
