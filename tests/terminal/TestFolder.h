#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder for one test, with an empty bin/ for PATH, removed afterwards.
struct TestFolder {
    TestFolder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kurvimestari-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(path / "bin");
        std::filesystem::create_directory(path / "emptybin");
    }
    ~TestFolder() { std::filesystem::remove_all(path); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::filesystem::path writeScript(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = path / name;
        std::ofstream(file) << text;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }

    // A clean environment: the terminal type, a locale and a PATH that holds no viewer.
    std::vector<std::string> environment(
        const std::string& term = "xterm-256color", const std::string& locale = "C.UTF-8") const
    {
        std::vector<std::string> variables { "TERM=" + term, "PATH=" + (path / "emptybin").string(),
            "HOME=" + path.string() };
        if (!locale.empty())
            variables.push_back("LANG=" + locale);
        return variables;
    }

    std::filesystem::path path;
};
