#pragma once
// The application shell: start-up, main window, dispatcher, configuration,
// message boxes and help.

// Runs the program: start-up, the message loop, shutdown. Answers the exit code.
int ShellMain(int argc, char** argv);
