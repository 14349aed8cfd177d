// The program body: runs the start-up that exists so far and reports how far it got.
#include <cstdio>

int main(int, char**)
{
    std::printf("Tarnel 1.41-e\n");
    return 0;
}
