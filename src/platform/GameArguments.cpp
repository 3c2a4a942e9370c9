// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GameArguments.h"

#include <getopt.h>

#include <algorithm>
#include <functional>

namespace orbitex {

namespace {

// The long options' codes, beyond every character a short option could be.
enum Option : int { kWindowed = 256, kHelp, kVersion, kClock, kRenderer, kRecord, kLang };

// Every option the game takes; the usage names each of them.
const option kOptions[] = {
    {"windowed", no_argument, nullptr, kWindowed},  {"renderer", required_argument, nullptr, kRenderer},
    {"clock", required_argument, nullptr, kClock},  {"record", required_argument, nullptr, kRecord},
    {"lang", required_argument, nullptr, kLang},    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},    {nullptr, 0, nullptr, 0},
};
// `-` first: an argument that is no option comes back in its place (as 1),
// so it is refused rather than moved to the end; `:` then: a missing value
// comes back as ':', and getopt itself prints nothing.
constexpr const char* kShortOptions = "-:h";

// `message` in the language of `texts`, its "%s" replaced by `argument`.
std::string Say(const Catalogue& texts, std::string_view message, std::string_view argument = {}) {
    std::string text(Tr(texts, message));
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

const char* LongName(int code) {
    for (const option& o : kOptions)
        if (o.val == code) return o.name;
    return "";
}

// How many long options begin with what `--text` names (up to any '=').
int Candidates(std::string_view text) {
    text = text.substr(0, text.find('='));
    int n = 0;
    for (const option* o = kOptions; o->name != nullptr; ++o)
        if (std::string_view(o->name).substr(0, text.size()) == text) ++n;
    return n;
}

// Runs getopt_long over `args` (without the program's name), handing each
// option found to `take` with getopt's answer, its value and the argument it
// came from; stops when `take` says false. getopt keeps its state in globals:
// optind = 0 starts it afresh, also inside a test that parses many times.
void ForEachOption(const std::vector<std::string_view>& args,
                   const std::function<bool(int code, const char* value, std::string_view argument)>& take) {
    std::vector<std::string> copies;
    copies.reserve(args.size() + 1);
    copies.emplace_back("orbitex");
    for (const std::string_view a : args) copies.emplace_back(a);
    std::vector<char*> argv;
    for (std::string& c : copies) argv.push_back(c.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());
    opterr = 0;
    optind = 0;
    for (;;) {
        const int before = optind;
        const int code = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr);
        if (code == -1) {
            // After `--` every argument is an operand, and the game takes none.
            if (optind < argc) take(1, argv[static_cast<size_t>(optind)], argv[static_cast<size_t>(optind)]);
            return;
        }
        // The argument getopt was reading: a missing value's option, or an
        // unknown one, stands one before optind (a cluster like -hx keeps optind on it).
        const int at = optind > before ? optind - 1 : optind;
        const size_t index = static_cast<size_t>(std::max(std::min(at, argc - 1), 1));
        if (!take(code, optarg, copies[index])) return;
    }
}

}  // namespace

std::string LanguageFlag(const std::vector<std::string_view>& args) {
    std::string language;
    ForEachOption(args, [&](int code, const char* value, std::string_view) {
        if (code == kLang && value != nullptr) language = value;
        return true;
    });
    return language;
}

bool ParseGameOptions(const std::vector<std::string_view>& args, GameOptions& options, std::string& error,
                      const Catalogue& texts) {
    options = {};
    error.clear();
    ForEachOption(args, [&](int code, const char* value, std::string_view argument) {
        const std::string_view v = value != nullptr ? value : "";
        switch (code) {
        case kWindowed:
            options.Windowed = true;
            return true;
        case 'h':
        case kHelp:
            options.Help = true;
            return true;
        case kVersion:
            options.Version = true;
            return true;
        case kClock:
            if (!ParseTimeOfDay(v, options.ClockMs)) {
                error = Say(texts, N_("--clock nimmt Millisekunden nach Mitternacht, 0 bis 86399999, nicht '%s'"), v);
                return false;
            }
            options.ClockFrozen = true;
            return true;
        case kRenderer:
            if (v == "auto") {
                options.Renderer = RendererChoice::Auto;
            } else if (v == "gpu") {
                options.Renderer = RendererChoice::Gpu;
            } else if (v == "software") {
                options.Renderer = RendererChoice::Software;
            } else {
                error = v.empty() ? Say(texts, N_("--renderer braucht auto, gpu oder software"))
                                  : Say(texts, N_("--renderer nimmt auto, gpu oder software, nicht '%s'"), v);
                return false;
            }
            return true;
        case kRecord:
            if (v.empty()) {
                error = Say(texts, N_("--record braucht eine Datei, in die das Replay-Skript geschrieben wird"));
                return false;
            }
            options.RecordFile = v;
            return true;
        case kLang:
            if (v.empty()) {
                error = Say(texts, N_("--lang braucht eine Sprache, etwa de oder en"));
                return false;
            }
            options.Language = v;
            return true;
        case ':':
            // A value missing at the end of the line.
            switch (optopt) {
            case kClock:
                error = Say(texts, N_("--clock braucht eine Uhrzeit in Millisekunden"));
                break;
            case kRenderer:
                error = Say(texts, N_("--renderer braucht auto, gpu oder software"));
                break;
            case kRecord:
                error = Say(texts, N_("--record braucht eine Datei, in die das Replay-Skript geschrieben wird"));
                break;
            default:
                error = Say(texts, N_("--lang braucht eine Sprache, etwa de oder en"));
                break;
            }
            return false;
        case 1:
            error = Say(texts, N_("unbekanntes Argument '%s'"), v);
            return false;
        default:
            // '?': an option the game does not know, one given a value it
            // takes none for, or the beginning of more than one.
            if (optopt >= kWindowed) {
                error = Say(texts, N_("die Option '--%s' nimmt keinen Wert"), LongName(optopt));
            } else if (optopt != 0) {
                error = Say(texts, N_("unbekannte Option '%s'"), std::string("-") + static_cast<char>(optopt));
            } else if (argument.substr(0, 2) == "--" && Candidates(argument.substr(2)) > 1) {
                error = Say(texts, N_("die Option '%s' ist mehrdeutig"), argument.substr(0, argument.find('=')));
            } else {
                error = Say(texts, N_("unbekannte Option '%s'"), argument.substr(0, argument.find('=')));
            }
            return false;
        }
    });
    return error.empty();
}

}  // namespace orbitex
