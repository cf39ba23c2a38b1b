# Fails when a file includes a header of a room above its own, or a widget
# header in a widget-free room (see rooms.cmake). Run as
#     cmake -DSOURCE_DIR=<source root> [-DSTAMP=<file to touch>] -P checkrooms.cmake
# Widget headers of the form <QWidget> do not compile in the widget-free rooms
# anyway (their libraries have no Widgets include path); this also catches
# <QtWidgets/QWidget>, qwt, ui_*.h and the upper rooms' own headers, which
# would compile.
include(${CMAKE_CURRENT_LIST_DIR}/rooms.cmake)

set(widget_headers "QWidget|QDialog|QMainWindow|QMessageBox|QFileDialog|QApplication|QLabel|QPushButton|QLineEdit|QComboBox|QTableView|QTreeView|QItemDelegate|QStyledItemDelegate|QAction|QToolBar|QMenu")
string(REPLACE ";" "|" modules "${SERVO_WIDGET_MODULES}")
set(all_folders ${SERVO_ROOMS} ${SERVO_WINDOW_FOLDERS})
string(REPLACE ";" "|" folders "${all_folders}")

set(faults)

# One file's includes against the rules of `room`; `allowed` lists the folders
# it may include.
function(check_file path room allowed)
  file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "^[ \t]*#[ \t]*include")
  list(FIND SERVO_WIDGET_FREE_ROOMS ${room} widget_free)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    set(bad "")
    if(NOT widget_free EQUAL -1 AND (header MATCHES "^(${modules})/"
       OR header MATCHES "^(${widget_headers})$" OR header MATCHES "^qwt"
       OR header MATCHES "^ui_"))
      set(bad "a widget header in the ${room} room")
    elseif(header MATCHES "^(${folders})/")
      string(REGEX REPLACE "/.*$" "" folder "${header}")
      list(FIND allowed ${folder} found)
      if(found EQUAL -1)
        set(bad "a header of a room above ${room}")
      endif()
    endif()
    if(bad)
      string(APPEND faults "\n  ${path} includes ${header}: ${bad}")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

set(beneath)
foreach(room ${SERVO_ROOMS})
  list(APPEND beneath ${room})
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${room}/*.h"
       "${SOURCE_DIR}/${room}/*.cpp")
  foreach(f ${files})
    check_file(${f} ${room} "${beneath}")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the rooms (see cmake/rooms.cmake):${faults}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
