// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Catalogues.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Files.h"
#include "platform/Printable.h"

// The locale folder relative to the program's folder, as the install rules lay them out.
#ifndef ORBITEX_LOCALE_FROM_PROGRAM
#define ORBITEX_LOCALE_FROM_PROGRAM "../share/locale"
#endif

namespace orbitex {

namespace {

// Finds and loads compiled text catalogues. LocaleFolders builds the ordered search list that the
// other functions take as `folders`; CatalogueFile turns that list and a language code into one
// path, and both HaveLanguage and LoadLanguage rest on its answer. Nothing is cached, so each call
// looks at the disk again. File system errors count as "not there" instead of throwing.
constexpr const char* kDomainFile = "orbitex.mo";

// Empty when the link cannot be read; LocaleFolders then leaves out both folders that depend on
// it.
std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : program.parent_path().string();
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> LocaleFolders(const std::string& runFolder) {
    std::vector<std::string> folders;
    if (!runFolder.empty()) folders.push_back(runFolder + "/locale");
    const std::string program = ProgramFolder();
    if (!program.empty()) {
        // Normalised as text only: with the default setting, a program in /usr/bin gives
        // /usr/share/locale.
        folders.push_back((std::filesystem::path(program) / ORBITEX_LOCALE_FROM_PROGRAM).lexically_normal().string());
        // A build's program, started elsewhere, has its run folder beside it.
        folders.push_back(program + "/run/locale");
    }
    return folders;
}

std::string CatalogueFile(const std::vector<std::string>& folders, const std::string& language) {
    // A name that is no plain language code never becomes a path.
    if (language.empty() || language.find_first_of("/.") != std::string::npos) return "";
    for (const std::string& folder : folders) {
        const std::string file = folder + "/" + language + "/LC_MESSAGES/" + kDomainFile;
        // The first hit wins, so a catalogue in the run folder hides an installed one of the same
        // language.
        if (IsFile(file)) return file;
    }
    return "";
}

std::vector<std::string> CatalogueFiles(const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // A folder that is missing or unreadable sets `ec` and adds nothing; an error midway ends
        // that folder but keeps the files already found.
        for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            const std::string file = (it->path() / "LC_MESSAGES" / kDomainFile).string();
            // A leading "./" is cut, so "./locale/de/LC_MESSAGES/orbitex.mo" is listed as
            // "locale/de/LC_MESSAGES/orbitex.mo".
            if (IsFile(file)) files.push_back(file.rfind("./", 0) == 0 ? file.substr(2) : file);
        }
    }
    return files;
}

bool HaveLanguage(const std::vector<std::string>& folders, const std::string& language) {
    return language == "de" || language == "en" || !CatalogueFile(folders, language).empty();
}

Catalogue LoadLanguage(const std::vector<std::string>& folders, const std::string& language, std::string& warning) {
    warning.clear();
    const std::string file = CatalogueFile(folders, language);
    if (file.empty()) {
        if (language != "de")
            warning = "no catalogue for the language '" + Printable(language) + "' (" + kDomainFile +
                      "); the texts are German";
        return {};
    }
    std::vector<uint8_t> bytes;
    std::string error;
    Catalogue texts;
    // Parsing runs only after a successful read, so `error` comes from the step that failed.
    if (!ReadWholeFile(file, bytes, error) || !Catalogue::FromMo(bytes, texts, error)) {
        // The file's name and what it holds are outside bytes.
        warning = Printable(file) + ": " + Printable(error) + "; the texts are German";
        return {};
    }
    return texts;
}

LocaleEnvironment ReadLocaleEnvironment() {
    // The order of the values must match LocaleEnvironment; getenv gives null for an unset
    // variable.
    return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
}

}  // namespace orbitex
