#include "GamePlay.h"

#include <algorithm>
#include <cstdio>

testing::AssertionResult failed(const PtySession& session, const std::string& waitingFor)
{
    std::string screen;
    for (int row = 1; row <= session.rows(); ++row)
        screen += session.rowText(row) + "\n";
    // What runs, and whether it is stopped, tells a hang from a slow machine.
    std::string processes;
    for (const PtySession::Process& process : session.sessionProcesses())
        processes += std::string(1, process.state) + " " + process.commandLine + "\n";
    return testing::AssertionFailure() << "no " << waitingFor << " on the screen:\n"
                                       << screen << "processes:\n"
                                       << processes << lastSent(session);
}

std::string lastSent(const PtySession& session, std::size_t count)
{
    const std::string& sent = session.transcript();
    std::string shown;
    // With 50 bytes sent and a count of 200, min gives 50, so the start is 0 and does not wrap
    // below zero.
    for (const char byte : sent.substr(sent.size() - std::min(count, sent.size()))) {
        // Where char is signed, a UTF-8 byte such as 0xc3 is negative and would be escaped as
        // below 0x20.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
            shown += escaped;
        } else {
            shown += byte;
        }
    }
    return "last sent: " + shown;
}

testing::AssertionResult playToMainMenu(PtySession& session, const std::string& team)
{
    // The credits fill the screen down to row 22 and wait for a key.
    if (!session.waitFor([&] { return !session.rowText(22).empty(); }))
        return failed(session, "credits");
    // Text on row 22 does not prove that drawing is over, so the key waits for the output to stop.
    session.waitUntilQuiet();
    session.type(" ");
    if (!session.waitForText("Annappa nimi (max. 20 merkkiä)"))
        return failed(session, "name prompt");
    session.type("Testaaja\r");
    if (!session.waitForText("VALINTASI:"))
        return failed(session, "team choice");
    session.type(team + "\r");
    if (!session.waitForRow(15, "?"))
        return failed(session, "difficulty prompt");
    session.type("3\r");
    if (!session.waitForText("RALLI SANOMAT - Tammikuu 1998"))
        return failed(session, "newspaper");
    session.waitUntilQuiet();
    session.type(" ");
    if (!session.waitForRow(23, "Valintani :"))
        return failed(session, "main menu");
    // Callers read rows and the cursor straight after this, so the menu must have settled.
    session.waitUntilQuiet();
    return testing::AssertionSuccess();
}

void expectNameTypedAsIs(PtySession& session)
{
    session.type("Matti");
    ASSERT_TRUE(session.waitForText("Matti"));
    session.waitUntilQuiet();
    const int row = session.findRow("Annappa nimi");
    const std::string typed = session.text(row, 1, 80) + session.rowText(row + 1);
    EXPECT_NE(typed.find("merkkiä) Matti"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("Matti", typed.find("Matti") + 1), std::string::npos) << typed;
}
