// Where event handlers run. Whatever raises an event (a control, a 3D object, an animation, a host)
// hands the handler to a runner, which calls it and reports what it throws: the rest of that
// handler is abandoned and the program goes on. The application is the one runner; lower layers
// know only this interface.
#pragma once

#include <functional>

class THandlerRunner {
public:
  virtual void RunHandler(const std::function<void()>& handler) = 0;

protected:
  ~THandlerRunner() = default;
};
