/*
 * Hands control to the platform's runner and returns its exit code.
 */
#include "content/Content.h"
#include "platform/app/App.h"

int main(int argc, char** argv) { return platform::app::Run(argc, argv, content::Register); }
