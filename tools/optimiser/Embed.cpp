// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the strategy texts, replays every code of each board through its
// strategy and writes them as tables for the coach. Any text that is not a
// strategy of its board, or whose replay does not give the codes, the total
// and the largest number of attempts it states, stops the build: exit
// status 1, with the file and line.
//
// usage: orbitex-strategy-check --out FILE.cpp TEXT...

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coach/StrategyText.h"

int main(int argc, char** argv) {
    using namespace orbitex;
    std::string out;
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            texts.push_back(a);
        }
    }
    if (out.empty()) {
        std::fputs("usage: orbitex-strategy-check --out FILE.cpp TEXT...\n", stderr);
        return 2;
    }
    std::ostringstream code;
    code << "// Written by orbitex-strategy-check from the strategy texts; do "
            "not edit.\n"
            "#include \"coach/Strategies.h\"\n\nnamespace orbitex {\nnamespace "
            "{\n\n";
    std::ostringstream list;
    for (size_t t = 0; t < texts.size(); ++t) {
        std::ifstream in(texts[t], std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", texts[t].c_str());
            return 1;
        }
        const ReadStrategyResult r = ReadStrategy(buffer.str());
        if (!r.Ok) {
            std::fprintf(stderr, "%s: %s\n", texts[t].c_str(), r.Error.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: %s, %llu codes in %llu attempts (%.4f), at most %d: replayed\n", texts[t].c_str(),
                     BoardLine(r.Board).c_str(), static_cast<unsigned long long>(r.Figures.Codes),
                     static_cast<unsigned long long>(r.Figures.Total),
                     static_cast<double>(r.Figures.Total) / static_cast<double>(r.Figures.Codes), r.Figures.Largest);
        code << "// " << texts[t].substr(texts[t].find_last_of('/') + 1) << "\n";
        code << "constexpr StrategyNodeData kNodes" << t << "[] = {\n";
        for (const Strategy::Node& n : r.Tree.Nodes)
            code << "    {" << n.Attempt << ", " << n.Children << ", " << n.FirstChild << "},\n";
        code << "};\nconstexpr StrategyChildData kChildren" << t << "[] = {\n";
        for (const Strategy::Child& c : r.Tree.Children)
            code << "    {" << static_cast<int>(c.RatingClass) << ", " << c.Node << "u},\n";
        code << "};\n\n";
        const CoachBoard& b = r.Board;
        list << "    {{" << static_cast<int>(b.Side) << ", " << (b.Is3D ? "true" : "false") << ", "
             << static_cast<int>(b.Colours) << ", " << static_cast<int>(b.RepeatLimit) << ", " << b.AttemptCount
             << "}, " << r.Figures.Codes << "u, " << r.Figures.Total << "u, " << r.Figures.Largest << ", kNodes" << t
             << ", kChildren" << t << "},\n";
    }
    code << "const StrategyData kStrategies[] = {\n"
         << list.str() << "};\n\n}  // namespace\n\n"
         << "std::span<const StrategyData> KnownStrategies() { return "
            "kStrategies; }\n\n}  // namespace orbitex\n";
    std::ofstream file(out, std::ios::binary);
    file << code.str();
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}
