#include "diag/StatusPictures.h"

// Our own drawings, kept as XPM text beside the other pictures.
#include "status_errors.xpm"
#include "status_hourglass.xpm"
#include "status_noerrors.xpm"
#include "status_offline.xpm"
#include "status_online.xpm"

namespace qv {

std::array<QPixmap, 5> StatusPictures() {
  return {QPixmap(status_hourglass_xpm),
          QPixmap(status_offline_xpm),
          QPixmap(status_online_xpm),
          QPixmap(status_noerrors_xpm),
          QPixmap(status_errors_xpm)};
}

}  // namespace qv
