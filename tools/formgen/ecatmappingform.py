#!/usr/bin/env python3
"""Writes the EtherCAT PDO mapping form (forms/ecat_pao_mapmainwindow.ui).

The form is two sides of the same shape (an assignment area of eight
positions, then eight mapping objects of twelve entries each), 226 labels
and 192 line edits whose object names follow a numbering rule, so it is
generated from the table below rather than kept as a hand-edited Designer
file. The combo boxes carry no items here: the form class
(fieldbus/ecatmappingform.h) fills them in its retranslateUi, which clears
and refills them each time it runs. Run it from the repository root after
changing a text:  tools/formgen/ecatmappingform.py
"""
from xml.sax.saxutils import escape

# One row per side: group box and title, count label/spin box, first
# position label and combo box number, tab widget, object prefix, first
# page, entry-count spin box, line edit, entry label and "Number of PDO MAP"
# label numbers of the side's first object.
SIDES = [
    dict(group='groupBox', title='Receive PDO mapping config', count_label='label', count_spin='spinBox',
         pos_label=2, pos_combo=1, tabs='tabWidget', prefix='16', page=1, spin=3, edit=9, entry_label=10,
         map_label=211),
    dict(group='groupBox_2', title='Transmit PDO mapping config', count_label='label_106', count_spin='spinBox_2',
         pos_label=107, pos_combo=9, tabs='tabWidget_2', prefix='1A', page=9, spin=11, edit=113, entry_label=115,
         map_label=219),
]

counters = {}


def next_name(kind):
    counters[kind] = counters.get(kind, 0) + 1
    n = counters[kind]
    # verticalLayout_21 is the form's outer layout, named by the window.
    if kind == 'verticalLayout' and n == 21:
        counters[kind] += 1
        n += 1
    return kind if n == 1 else f'{kind}_{n}'


def numbered(kind, n):
    return kind if n == 1 else f'{kind}_{n}'


def string(text):
    return f'<string>{escape(text)}</string>'


def font(points):
    return f'<property name="font"><font><pointsize>{points}</pointsize></font></property>' if points else ''


def text_prop(text):
    return f'<property name="text">{string(text)}</property>'


def label(name, text):
    return f'<widget class="QLabel" name="{name}">{text_prop(text)}</widget>'


def spin(name, maximum, points=None):
    return (f'<widget class="QSpinBox" name="{name}">{font(points)}'
            f'<property name="maximum"><number>{maximum}</number></property></widget>')


def combo(name, points=None):
    return f'<widget class="QComboBox" name="{name}">{font(points)}</widget>'


def line_edit(name):
    return f'<widget class="QLineEdit" name="{name}"/>'


def hspacer():
    return (f'<spacer name="{next_name("horizontalSpacer")}"><property name="orientation">'
            '<enum>Qt::Horizontal</enum></property><property name="sizeHint" stdset="0"><size>'
            '<width>40</width><height>20</height></size></property></spacer>')


def vspacer():
    return (f'<spacer name="{next_name("verticalSpacer")}"><property name="orientation">'
            '<enum>Qt::Vertical</enum></property><property name="sizeHint" stdset="0"><size>'
            '<width>20</width><height>40</height></size></property></spacer>')


def spacing(points, margins=None):
    """Tighter than the style's defaults, so that both sides fit a laptop
    screen's MDI area."""
    props = f'<property name="spacing"><number>{points}</number></property>'
    if margins is not None:
        props += ''.join(f'<property name="{m}Margin"><number>{margins}</number></property>'
                         for m in ('left', 'top', 'right', 'bottom'))
    return props


def box(kind, name, children, props=''):
    return (f'<layout class="{kind}" name="{name}">{props}'
            + ''.join(f'<item>{c}</item>' for c in children) + '</layout>')


def hbox(*children):
    return box('QHBoxLayout', next_name('horizontalLayout'), children)


def vbox(*children, margins=None):
    return box('QVBoxLayout', next_name('verticalLayout'), children, spacing(4, margins))


def grid(cells):
    """cells: (row, column, xml) triples."""
    items = ''.join(f'<item row="{r}" column="{c}">{x}</item>' for r, c, x in cells)
    return (f'<layout class="QGridLayout" name="{next_name("gridLayout")}">'
            '<property name="verticalSpacing"><number>4</number></property>'
            f'{items}</layout>')


def assignment(side):
    cells = []
    for p in range(8):
        row, col = divmod(p, 4)
        cells.append((row, 2 * col, label(numbered('label', side['pos_label'] + p), f'Number {p + 1}')))
        cells.append((row, 2 * col + 1, combo(numbered('comboBox', side['pos_combo'] + p), 11)))
    return hbox(label(side['count_label'], 'Number of assigned PDOs'), spin(side['count_spin'], 8, 12),
                grid(cells), hspacer())


def page(side, n):
    cells = []
    for k in range(12):
        row, col = divmod(k, 6)
        cells.append((row, 2 * col, label(numbered('label', side['entry_label'] + 12 * n + k), f'Map {k + 1}')))
        cells.append((row, 2 * col + 1, line_edit(numbered('lineEdit', side['edit'] + 12 * n + k))))
    head = hbox(label(numbered('label', side['map_label'] + n), 'Number of PDO MAP'),
                spin(numbered('spinBox', side['spin'] + n), 12), hspacer())
    return (f'<widget class="QWidget" name="{numbered("tab", side["page"] + n)}">'
            f'<attribute name="title">{string(side["prefix"] + f"0{n}h")}</attribute>'
            + vbox(head, grid(cells), margins=4) + '</widget>')


def group(side, foot=None):
    tabs = (f'<widget class="QTabWidget" name="{side["tabs"]}">'
            '<property name="currentIndex"><number>0</number></property>'
            + ''.join(page(side, n) for n in range(8)) + '</widget>')
    children = [assignment(side), tabs]
    if foot:
        children += [foot, vspacer()]
    return (f'<widget class="QGroupBox" name="{side["group"]}"><property name="title">{string(side["title"])}'
            '</property>' + vbox(*children, margins=6) + '</widget>')


def foot_row():
    return hbox(f'<widget class="QCheckBox" name="checkBox">{font(10)}{text_prop("使用推荐配置")}</widget>',
                combo('comboBox_17', 13), hspacer(),
                f'<widget class="QPushButton" name="pushButton">{font(16)}{text_prop("检测规则")}</widget>',
                f'<widget class="QPushButton" name="pushButton_2">{font(18)}{text_prop("配置")}</widget>')


def form():
    rx, tx = SIDES
    margins = ''.join(f'<property name="{m}Margin"><number>0</number></property>'
                      for m in ('left', 'top', 'right', 'bottom'))
    outer = ('<layout class="QVBoxLayout" name="verticalLayout_21">' + margins
             + f'<item>{group(rx)}</item><item>{group(tx, foot_row())}</item></layout>')
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>ECAT_PAO_MAPMainWindowForm</class>
 <widget class="QMainWindow" name="ECAT_PAO_MAPMainWindow">
  <property name="geometry"><rect><x>0</x><y>0</y><width>1313</width><height>701</height></rect></property>
  <property name="windowTitle"><string>MainWindow</string></property>
  <widget class="QWidget" name="centralwidget">
   <widget class="QWidget" name="layoutWidget">
    <property name="geometry"><rect><x>0</x><y>0</y><width>1126</width><height>542</height></rect></property>
    {outer}
   </widget>
  </widget>
  <widget class="QStatusBar" name="statusBar"/>
 </widget>
 <resources/>
 <connections/>
</ui>
'''


def main():
    with open('forms/ecat_pao_mapmainwindow.ui', 'w', encoding='utf-8') as f:
        f.write(form())


if __name__ == '__main__':
    main()
