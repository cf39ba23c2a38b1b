# Fails when a file of the link room or the table room includes a header it
# may not use (see rooms.cmake). Run as
#     cmake -DSOURCE_DIR=<source root> [-DSTAMP=<file to touch>] -P checkrooms.cmake
# Widget headers of the form <QWidget> do not compile in these rooms anyway
# (their libraries have no Widgets include path); this also catches
# <QtWidgets/QWidget>, qwt, ui_*.h and the other rooms' own headers, which
# would compile.
include(${CMAKE_CURRENT_LIST_DIR}/rooms.cmake)

set(table_paths)
foreach(name ${SERVO_TABLE_FILES})
  list(APPEND table_paths "paramtable/${name}.h")
endforeach()

set(widget_headers "QWidget|QDialog|QMainWindow|QMessageBox|QFileDialog|QApplication|QLabel|QPushButton|QLineEdit|QComboBox|QTableView|QTreeView|QItemDelegate|QStyledItemDelegate|QAction|QToolBar|QMenu")
string(REPLACE ";" "|" modules "${SERVO_WIDGET_MODULES}")
string(REPLACE ";" "|" folders "${SERVO_WINDOW_FOLDERS}")

set(faults)

# One file's includes against its room's rules. `room` is link or table.
function(check_file path room)
  file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    set(bad "")
    if(header MATCHES "^(${modules})/" OR header MATCHES "^(${widget_headers})$"
       OR header MATCHES "^qwt" OR header MATCHES "^ui_")
      set(bad "a widget header")
    elseif(header MATCHES "^(${folders})/")
      set(bad "a header of the windows room")
    elseif(room STREQUAL "link" AND header MATCHES "^paramtable/")
      set(bad "a header of the parameter table")
    elseif(room STREQUAL "table" AND header MATCHES "^paramtable/")
      list(FIND table_paths "${header}" found)
      if(found EQUAL -1)
        set(bad "a header of the hub window")
      endif()
    endif()
    if(bad)
      string(APPEND faults "\n  ${path} includes ${header}: ${bad}")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

file(GLOB link_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/link/*.h" "${SOURCE_DIR}/link/*.cpp")
foreach(f ${link_files})
  check_file(${f} link)
endforeach()
foreach(name ${SERVO_TABLE_FILES})
  foreach(ext h cpp)
    if(EXISTS "${SOURCE_DIR}/paramtable/${name}.${ext}")
      check_file("paramtable/${name}.${ext}" table)
    endif()
  endforeach()
endforeach()

# The monitor owns the hub: monitor/ includes the hub's headers, and the hub
# tells the monitor by signals and asks it through HubOwner, so no file of
# paramtable/ includes a monitor/ header. (The hub still creates the windows
# of the later subsystems, by their headers.)
file(GLOB hub_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/paramtable/*.h"
     "${SOURCE_DIR}/paramtable/*.cpp")
foreach(f ${hub_files})
  file(STRINGS "${SOURCE_DIR}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]monitor/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    string(APPEND faults "\n  ${f} includes ${header}: a header of the monitor, which owns the hub")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the rooms (see cmake/rooms.cmake):${faults}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
