// Actions: named commands with a caption and an execute handler, grouped in a list.
#pragma once

#include "platform/core/node.h"

#include <string>

class TAction : public TNode {
public:
  std::string Caption;
  THandler OnExecute;
};

class TActionList : public TNode {};
