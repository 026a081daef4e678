#pragma once

// What the game does next. Every screen returns one; the step loop runs them.
enum class Step {
    NewGame,
    KeptGameOffer,
    NewManager,
    MainLoopPass,
    WaitKeyReturn,
    TeamInfo,
    WeeklyInvoice,
    YearEnd,
    Dismissal,
    ExitScreen,
    RaceRound,
    RivalResults,
    NewsEvent,
    FanLetter,
    RallyMarket,
    SalesMenu,
    Standings,
    Quit,
};
