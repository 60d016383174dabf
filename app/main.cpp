// vellmoras [FILE]: the desktop program. Without FILE it shows a new story; with
// FILE it shows a story started at the scene named by the file's first line.
#include "framework/win_app.h"

int main(int argc, char** argv) { return RunApplication(argc, argv); }
