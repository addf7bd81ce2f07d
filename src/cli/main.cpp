#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::fputs("kavctl: command-line tool of KAV230 LT\n", stdout);
  return 0;
}
