#pragma once

#include <QString>

#include <vector>

// Deterministic inputs for the benchmarks, built in code so no large files live in the repository.

struct BenchDocument
{
    const char *name;
    QString text;
};

// JSON documents just under the 2 MiB input limit.
std::vector<BenchDocument> benchJSONDocuments();

struct BenchTextPair
{
    const char *name;
    QString left;
    QString right;
};

// A middle of 1,999 lines a side (the largest the comparison table takes), two 100,000-line texts
// with 20 changed lines, and two 20,000-line texts with 200 scattered edits.
std::vector<BenchTextPair> benchTextPairs();
