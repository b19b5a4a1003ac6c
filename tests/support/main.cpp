#include <gmock/gmock.h>
#include <ole2.h>

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
