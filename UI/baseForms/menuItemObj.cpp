// TMenuItemObj.
#include "UI/baseForms/menuItemObj.h"

#include "All/widgets/zylControls.h"
#include "compon/guardedU.h"

// Makes one action reusable for different objects: each call replaces the caption, the object and
// the handler. The signal is connected only the first time and runs whichever handler is stored at
// the click, so repeated calls do not make one click act twice.
void TMenuItemObj::Setup(const std::string& caption, TObject* obj,
                         std::function<void(TMenuItemObj&)> onClick) {
  ZYL_ASSERT(static_cast<bool>(onClick), "TMenuItemObj.Setup zonder klikafhandeling");
  setEnabled(true);
  setText(ToQString(caption));
  fObj = obj;
  onClick_ = std::move(onClick);
  if (!connected_) {
    Guarded::connect(this, &QAction::triggered, this, [this] {
      if (onClick_) onClick_(*this);
    });
    connected_ = true;
  }
}
