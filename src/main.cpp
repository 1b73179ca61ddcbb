/*
 * Prints a one-line notice and exits with status 0.
 */
#include <cstdio>

int main() {
  std::puts("kovi: not yet built");
  return 0;
}
