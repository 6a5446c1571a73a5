// pelmo-engine: the computer opponent on the command line.
//
//   pelmo-engine perft DEPTH FILE
//   pelmo-engine play FILE [--level N] [--movetime MS] [--seed S] [--no-move-loses] [--pv]
//                          [--egdb DIR]
//   pelmo-engine analyze FILE [--movetime MS] [--no-move-loses] [--max-turns N]
//   pelmo-engine egdb build DIR [--pieces N] [--threads T]
//   pelmo-engine egdb verify DIR [--positions N] [--depth D] [--seed S] [--pieces N]
//   pelmo-engine help [COMMAND], pelmo-engine COMMAND --help: the usage, with every limit
//
// FILE is a saved game (.ksv), played from where it stands, or a game record (.pdn), played
// from the position after its last turn; both are read through the game's own readers.
//
// Exit status: 0 done, 1 wrong arguments, 2 a file cannot be read or written or is damaged,
// 3 the game in the file is over or stands in the middle of a turn, 4 egdb verify found a
// mismatch.

#include "commands.h"
#include "options.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pelmo::engine::cli;

struct Command {
    std::string_view Name; // one or two words: "play", "egdb build"
    int (*Run)(const Arguments& args);
};

constexpr Command kCommands[] = {
    {"perft", Perft},
    {"play", Play},
    {"analyze", Analyze},
    {"egdb build", EgdbBuild},
    {"egdb verify", EgdbVerify},
};

std::size_t WordsOf(std::string_view name) {
    return name.find(' ') == std::string_view::npos ? 1 : 2;
}

// The command the arguments name, and the arguments after its name.
const Command* Find(const Arguments& args, Arguments& rest) {
    for (const Command& command : kCommands) {
        const std::size_t words = WordsOf(command.Name);
        if (args.size() < words) {
            continue;
        }
        const std::string_view first = command.Name.substr(0, command.Name.find(' '));
        if (args[0] != first || (words == 2 && args[1] != command.Name.substr(first.size() + 1))) {
            continue;
        }
        rest.assign(args.begin() + static_cast<std::ptrdiff_t>(words), args.end());
        return &command;
    }
    return nullptr;
}

std::string CommandList() {
    std::string list;
    for (const Command& command : kCommands) {
        list += (list.empty() ? "" : ", ") + std::string(command.Name);
    }
    return list;
}

// The words of the arguments after "help", whether given one to an argument or several in one
// ("help egdb build" and help "egdb build" ask for the same).
using Words = std::vector<std::string>;
Words WordsOfAll(const Arguments& args) {
    Words words;
    for (const std::string_view arg : args) {
        std::istringstream in{std::string(arg)};
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
    }
    return words;
}

// Whether the command's name begins with these words: "egdb" names both egdb commands.
bool NamedBy(const Command& command, const Words& words) {
    std::istringstream in{std::string(command.Name)};
    for (const std::string& word : words) {
        std::string own;
        if (!(in >> own) || own != word) {
            return false;
        }
    }
    return true;
}

// Every command's usage, or that of those the arguments after "help" name.
int Help(const Arguments& args) {
    const Words words = WordsOfAll(args);
    const auto named = [&](const Command& command) { return NamedBy(command, words); };
    if (std::none_of(std::begin(kCommands), std::end(kCommands), named)) {
        std::string asked;
        for (const std::string& word : words) {
            asked += (asked.empty() ? "" : " ") + word;
        }
        std::cerr << "pelmo-engine: help: no command " << asked << " (" << CommandList() << ")\n";
        return kUsageError;
    }
    bool first = true;
    for (const Command& command : kCommands) {
        if (named(command)) {
            std::cout << (first ? "" : "\n");
            command.Run({"--help"});
            first = false;
        }
    }
    if (words.empty()) {
        std::cout
            << "\nFILE is read as a game record when it starts with a tag or its name ends in\n"
               ".pdn in any case, otherwise as a saved game. A record is played from the\n"
               "position after its last turn.\n"
               "Exit status: 0 done, 1 wrong arguments, 2 a file cannot be read or written or\n"
               "is damaged, 3 the game in the file is over or stands in the middle of a turn,\n"
               "4 egdb verify found a mismatch.\n";
    }
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    const Arguments args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "usage: pelmo-engine COMMAND ... (" << CommandList()
                  << "); pelmo-engine help gives each one's usage\n";
        return kUsageError;
    }
    if (args[0] == "help" || args[0] == "--help") {
        return Help(Arguments(args.begin() + 1, args.end()));
    }
    Arguments rest;
    if (const Command* command = Find(args, rest)) {
        return command->Run(rest);
    }
    const std::string_view named = args[0] == "egdb" && args.size() > 1 ? "egdb " : "";
    std::cerr << "pelmo-engine: " << named << (named.empty() ? args[0] : args[1])
              << ": not a command (" << CommandList() << ")\n";
    return kUsageError;
}
