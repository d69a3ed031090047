#pragma once

#include <QString>

#include <optional>
#include <string_view>

// Reads a file, or standard input for "-", as UTF-8. None with a description when the input is
// missing, unreadable or not UTF-8.
std::optional<QString> readToolInput(const QString &path, QString *error);

// UTF-8 to standard output / standard error, as one write each.
void writeToolOutput(const QString &text);
void writeToolError(const QString &text);
void writeToolBytes(std::string_view bytes);
