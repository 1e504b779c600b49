// How many threads Mesa's software renderer may draw with, set before the driver is loaded.
#pragma once

// Mesa's software renderer draws each pass on as many threads as there are CPUs and wakes them all,
// however little the pass draws. A frame of play changes a few hundred pixels and costs far less CPU
// with fewer of them to wake; six still draw a whole frame of the turning table on the home screen
// well inside a tick (four could not, always). Hardware drivers ignore the setting; a value the user
// chose is kept. Call before the first window or GL context is made.
void LimitSoftwareRendererThreads();
