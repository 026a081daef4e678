#pragma once

#include "../tests/terminal/PtySession.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// The game copied into a folder of its own, started there in a pseudo-terminal.
struct GameFolder {
    GameFolder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kurvimestari-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(path / "emptybin");
        // Without the picture viewer beside it or on PATH, the pictures are passed over.
        std::filesystem::copy_file(GAME_PATH, path / "kurvimestari");
    }
    ~GameFolder() { std::filesystem::remove_all(path); }

    std::unique_ptr<PtySession> start(const std::string& term = "xterm-256color") const
    {
        PtySession::Options options;
        options.environment = { "TERM=" + term, "LANG=C.UTF-8", "HOME=" + path.string(),
            "PATH=" + (path / "emptybin").string() };
        options.folder = path.string();
        return std::make_unique<PtySession>((path / "kurvimestari").string(), options);
    }

    std::filesystem::path path;
};
