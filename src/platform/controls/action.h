// Actions: named commands with a caption and an execute handler, grouped in a list.
#pragma once

#include "platform/scene/fmx_object.h"

#include <string>

class TAction : public TFmxObject {
public:
  std::string Caption;
  TNotifyEvent OnExecute;
};

class TActionList : public TFmxObject {};
