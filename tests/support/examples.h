// Files of the source tree the tests read in place (never written to: tests
// copy what they change). The tree's path is compiled into one file of the
// support library only, so every other test object is the same wherever the
// tree is checked out, and a build cache serves a fresh clone.
#pragma once

#include <filesystem>

namespace tessitor::test {

// The root of the source tree.
std::filesystem::path source_tree();

// examples/Demo.
std::filesystem::path demo_configuration();

// data/LANGUAGE: the shipped language files and flags.
std::filesystem::path shipped_language_data();

} // namespace tessitor::test
