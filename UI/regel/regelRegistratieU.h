// Registers the windows of one calculation line under their class ids and
// names: the measurement lines and the operations of a line.
#pragma once

void RegisterRegelForms();
