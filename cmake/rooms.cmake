# The rooms of the program, lowest first, and what each may include. Read by
# the top-level CMakeLists.txt (which builds one library per room) and by
# checkrooms.cmake (which fails the build, and its CTest, when a file reaches
# into a room above its own).
#
#   link     link/      the drive link: Qt Core, Qt SerialPort, libusb
#   seam     seam/      what a lower room asks of the user and the platform
#                       without a widget: the notice seam's interface, the
#                       settings layer; Qt Core
#   table    table/     models, maps, descriptions, conversions, workbooks:
#                       Qt Core and Gui, the workbook libraries
#   jobs     jobs/      the drive jobs, each with its timer and outcome
#                       handling: Qt Core and Gui
#   hub      hub/       the hub MainWindow and its parts: Qt Widgets
#   windows  every other folder: the shell, the monitor and every tool
#            window, which create and call each other by the names they have
#            always used, so they form one room
#
# A room may include its own folder and the folders of the rooms beneath it.
set(SERVO_ROOMS link seam table jobs hub)
set(SERVO_WINDOW_FOLDERS app linkwindows paramtable monitor scope alarms wizard drivefunctions
    fieldbus factory forms resources)

# The rooms that may not include a widget.
set(SERVO_WIDGET_FREE_ROOMS link seam table jobs)

# Qt modules no file of a widget-free room may include.
set(SERVO_WIDGET_MODULES QtWidgets QtPrintSupport QtTest)
