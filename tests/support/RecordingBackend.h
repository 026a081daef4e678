#pragma once

#include "console/Screen.h"
#include "support/HeadlessBackend.h"

#include <vector>

// A headless backend that keeps every screen the player was shown, and the screen that stood
// when each picture was shown.
class RecordingBackend : public HeadlessBackend {
public:
    void present(const Screen& screen) override
    {
        HeadlessBackend::present(screen);
        shown.push_back(screen);
    }

    bool showPicture(std::string_view file, std::chrono::seconds duration) override
    {
        atPictures.push_back(screen());
        return HeadlessBackend::showPicture(file, duration);
    }

    std::vector<Screen> shown;
    std::vector<Screen> atPictures;
};
