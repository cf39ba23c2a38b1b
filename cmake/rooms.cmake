# The rooms of the program and what each may include. Read by the top-level
# CMakeLists.txt (which builds one library per room) and by checkrooms.cmake
# (which fails the build, and its CTest, when a file reaches into a room it
# may not use).
#
#   link   link/                       Qt Core, Qt SerialPort, libusb
#   table  the widget-free files of    Qt Core and Gui (models, colours),
#          paramtable/ listed below    the workbook libraries, link/
#   hub and windows: every other folder (the parameter-table window and its
#          jobs, the monitor, the shell, the link windows and every later
#          subsystem's windows), which may use both rooms above.

# Files of paramtable/ in the table room, by base name (.h and .cpp).
set(SERVO_TABLE_FILES
  canwizardwrites cellmarks datafiles downloadlist grouptree jobqueue jobvalues parametercells
  parametertable parameterworkbook readersandbox rowwrite tablenotes tablesave valueconversions
  valuedescriptions
  workbook workbookbackend workbookwriter xlsreader xlsxreader)

# Folders of the hub and windows room: a header of any of them is out of
# bounds for the link and table rooms.
set(SERVO_WINDOW_FOLDERS app linkwindows monitor scope alarms wizard drivefunctions
    fieldbus factory forms resources)

# Qt modules no file of the link or table rooms may include.
set(SERVO_WIDGET_MODULES QtWidgets QtPrintSupport QtTest)
