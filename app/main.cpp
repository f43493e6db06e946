#include "ui/application.h"

int main(int argc, char** argv) {
  COstrelStorageSpaceCalculatorApp application(argc, argv);
  return application.Run();
}
