// The tests' main: the backends a test world runs on (as the app's start-up installs them), then
// every test.
#include <gmock/gmock.h>

#include "app/backend_wiring.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    td::app::InstallPhysicsBackend();
    return RUN_ALL_TESTS();
}
