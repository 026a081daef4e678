#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// Runs a program by its argument vector and tells whether it succeeded.
inline bool runProgram(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

// Makes fi_FI.ISO-8859-1 in `folder`, to be given as LOCPATH, so that no test needs a locale the
// machine has generated. LOCPATH also hides the machine's locale archive, where generated
// locales are, so a folder without it is a machine without it. False where localedef or its
// sources (Debian's locales package) are missing.
inline bool makeLatinOneLocale(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    return runProgram({ "localedef", "--quiet", "-i", "fi_FI", "-f", "ISO-8859-1",
        (folder / "fi_FI.ISO-8859-1").string() });
}
