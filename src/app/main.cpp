#include <cstdio>

int main() {
    std::fprintf(stderr, "kestrix: the terminal front end is not built yet\n");
    return 2;
}
