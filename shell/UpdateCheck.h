#pragma once
// The version check: a worker thread that compares the program's version with the
// published one and tells the user at most once a day.

// Started once by the main window's start-up.
void StartUpdateCheckThread();
