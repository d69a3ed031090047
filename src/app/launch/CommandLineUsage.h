#pragma once

#include <QString>

namespace gorvina {

struct CommandLine;
struct InfoDictionary;

// The texts the command line answers with, in the language of the locale; each ends in a line feed.
QString commandLineUsage();
// The refusal of an argument the program does not know, followed by the usage.
QString unknownArgumentMessage(const QString &argument);
// "Gorvina 1.4.2 (77)": the name, the version and the build.
QString versionText(const InfoDictionary &info);

// Answers a command line that does not launch: the usage or the version on standard output (exit
// code 0), a refusal on standard error (exit code 2). Returns the exit code.
int answerOnTerminal(const CommandLine &line, const InfoDictionary &info);

} // namespace gorvina
