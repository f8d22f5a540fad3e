#include <iostream>
int main() { std::cout << "aquarond-batch\n"; return 0; }
