// Qt belongs to winapi/ alone.
#include <QWidget>
