#pragma once

#include "ScriptedPlay.h"

// The byte tables of one session: each kind of present, what it sent, the model and a redraw.
void printSessionTable(const Session& session);
