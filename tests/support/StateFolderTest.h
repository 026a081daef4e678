#pragma once

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>

// A home of its own for a test of the state folder's files, removed with everything in it: the
// folder the game would use, not yet made, and the names it holds.
struct StateFolderTest : ::testing::Test {
    StateFolderTest()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kurvimestari-state-XXXXXX").string();
        home = ::mkdtemp(pattern.data());
        folder = home / "state" / "kurvimestari";
    }
    ~StateFolderTest() override { std::filesystem::remove_all(home); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path home;
    std::filesystem::path folder;
};
