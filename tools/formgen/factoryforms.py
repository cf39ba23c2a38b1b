#!/usr/bin/env python3
"""Writes the Designer forms of the board fixture test and the version writer
(forms/*.ui): simple layouts of repeated rows, kept as this table rather than
three hand-edited files. Run from the repository root."""
from xml.sax.saxutils import escape


def s(t):
    return f'<string>{escape(t)}</string>'


def spacer(n, vertical=False):
    o, w, h = ('Qt::Vertical', 20, 40) if vertical else ('Qt::Horizontal', 40, 20)
    return (f'<item><spacer name="{n}"><property name="orientation"><enum>{o}</enum></property>'
            f'<property name="sizeHint" stdset="0"><size><width>{w}</width><height>{h}</height>'
            '</size></property></spacer></item>')


def font(points, bold=False):
    b = '<weight>75</weight><bold>true</bold>' if bold else ''
    return f'<property name="font"><font><pointsize>{points}</pointsize>{b}</font></property>'


def form(cls, base, size, title, body):
    w, h = size
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>{cls}</class>
 <widget class="{base}" name="{cls}">
  <property name="geometry"><rect><x>0</x><y>0</y><width>{w}</width><height>{h}</height></rect></property>
  <property name="windowTitle">{s(title)}</property>
  {body}
 </widget>
 <resources/>
 <connections/>
</ui>
'''


def fixture_window():
    tabs = [('tab', '功率板', 'label', 'textEdit', 'pushButton'),
            ('tab_2', '控制板', 'label_2', 'textEdit_2', 'pushButton_2'),
            ('tab_3', '保留', 'label_4', 'textEdit_4', 'pushButton_4'),
            ('tab_4', '保留', 'label_3', 'textEdit_3', 'pushButton_3')]
    body = ''
    for i, (tab, title, label, edit, button) in enumerate(tabs):
        body += (f'<widget class="QWidget" name="{tab}"><attribute name="title">{s(title)}</attribute>'
                 f'<layout class="QVBoxLayout" name="verticalLayout_{i + 1}">'
                 f'<item><widget class="QLabel" name="{label}">{font(16, True)}'
                 f'<property name="text">{s("TextLabel")}</property>'
                 '<property name="alignment"><set>Qt::AlignCenter</set></property></widget></item>'
                 f'<item><widget class="QTextEdit" name="{edit}"/></item>'
                 f'<item><layout class="QHBoxLayout" name="horizontalLayout_{i + 1}">'
                 + spacer(f'horizontalSpacer_{2 * i + 1}')
                 + f'<item><widget class="QPushButton" name="{button}">{font(17)}'
                 f'<property name="text">{s("开启测试")}</property></widget></item>'
                 + spacer(f'horizontalSpacer_{2 * i + 2}') + '</layout></item></layout></widget>')
    central = ('<widget class="QWidget" name="centralwidget"><layout class="QGridLayout" name="gridLayout">'
               '<item row="0" column="0"><widget class="QTabWidget" name="tabWidget">'
               f'<property name="currentIndex"><number>3</number></property>{body}</widget></item>'
               '</layout></widget>')
    return form('IntelligenttoolMainWindow', 'QMainWindow', (933, 624), 'MainWindow', central)


def chooser():
    radios = ''
    for name, text in [('radioButton', '功率板测试'), ('radioButton_2', '控制板测试'),
                       ('radioButton_3', '保留'), ('radioButton_4', '保留')]:
        checked = '<property name="checked"><bool>true</bool></property>' if name == 'radioButton' else ''
        radios += (f'<item><widget class="QRadioButton" name="{name}">'
                   f'<property name="text">{s(text)}</property>{checked}</widget></item>')
    body = (f'<layout class="QVBoxLayout" name="verticalLayout">{radios}'
            '<item><layout class="QHBoxLayout" name="horizontalLayout">' + spacer('horizontalSpacer')
            + f'<item><widget class="QPushButton" name="pushButton"><property name="text">{s("确定选择")}'
            '</property></widget></item>' + spacer('horizontalSpacer_2') + '</layout></item></layout>')
    return form('IntelligenttoolchooseDialog', 'QDialog', (400, 300), 'Dialog', body)


def version_window():
    rows = [('label', '硬件版本：', 'lineEdit', 'QLineEdit', 17, 'label_2', '(格式:00000000)'),
            ('label_3', '硬件版本日期：', 'lineEdit_2', 'QLineEdit', 16, 'label_4', '(格式:20200827)'),
            ('label_5', '驱动器机号：', 'spinBox', 'QSpinBox', 18, 'label_6', '(请勿与之前重复，一直累加)'),
            ('label_7', '驱动器型号：', 'lineEdit_3', 'QLineEdit', 17, 'label_8', '(格式:0000)'),
            ('label_9', '驱动器生产日期：', 'lineEdit_4', 'QLineEdit', 22, 'label_10', '(格式:20200827)')]
    items = f'<item><widget class="QLabel" name="label_11"><property name="text">{s("必须按照正确的型号、格式、需求写")}</property></widget></item>'
    for i, (caption, ctext, inp, cls, points, hint, htext) in enumerate(rows):
        extra = ('<property name="minimum"><number>1</number></property>'
                 '<property name="maximum"><number>99999</number></property>'
                 '<property name="value"><number>1</number></property>') if cls == 'QSpinBox' else ''
        items += (f'<item><layout class="QHBoxLayout" name="horizontalLayout_{i + 1}">'
                  f'<item><widget class="QLabel" name="{caption}"><property name="text">{s(ctext)}</property></widget></item>'
                  f'<item><widget class="{cls}" name="{inp}">{font(points)}{extra}</widget></item>'
                  f'<item><widget class="QLabel" name="{hint}"><property name="text">{s(htext)}</property></widget></item>'
                  + spacer(f'horizontalSpacer_{i + 1}') + '</layout></item>')
    items += ('<item><layout class="QHBoxLayout" name="horizontalLayout_6">' + spacer('horizontalSpacer_6')
              + f'<item><widget class="QPushButton" name="pushButton">{font(24, True)}'
              '<property name="cursor"><cursorShape>PointingHandCursor</cursorShape></property>'
              f'<property name="text">{s("写入版本号")}</property></widget></item>'
              + spacer('horizontalSpacer_7') + '</layout></item>' + spacer('verticalSpacer', True))
    central = f'<widget class="QWidget" name="centralwidget"><layout class="QVBoxLayout" name="verticalLayout">{items}</layout></widget>'
    return form('VersionNumberWriteMainWindow', 'QMainWindow', (800, 600), 'MainWindow', central)


def main():
    for path, text in [('forms/intelligenttoolmainwindow.ui', fixture_window()),
                       ('forms/intelligenttoolchoosedialog.ui', chooser()),
                       ('forms/versionnumberwritemainwindow.ui', version_window())]:
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
