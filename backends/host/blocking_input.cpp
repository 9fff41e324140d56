#include "backends/host/blocking_input.h"

namespace quindora {
namespace {

// Before the program goes on it has all that has arrived: the type-ahead
// it drops and a Ctrl+Break among it are what the device holds now.
void deliverArrived(BlockingInput& input, ProgramDriver& driver) {
  while (!driver.ended()) {
    const std::optional<InputEvent> event = input.pollEvent();
    if (!event) return;
    driver.deliver(*event);
  }
}

}  // namespace

bool driveOneWait(BlockingInput& input, ProgramDriver& driver) {
  switch (driver.waiting()) {
    case ProgramWait::Event:
      driver.deliver(input.waitEvent());
      deliverArrived(input, driver);
      driver.inputDelivered();
      return true;
    case ProgramWait::Slice:
      input.sleepSlice();
      deliverArrived(input, driver);
      driver.sliceOver();
      return true;
    case ProgramWait::None:
      break;
  }
  return false;
}

void driveBlocking(BlockingInput& input, ProgramDriver& driver) {
  while (driveOneWait(input, driver)) {
  }
}

}  // namespace quindora
