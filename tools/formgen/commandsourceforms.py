#!/usr/bin/env python3
"""Writes the four command-source dialog forms (forms/*.ui).

The forms share one pattern (two help panels, the dialog's rows twice, the
enable group, a centred confirm button), so they are generated from the
tables below rather than kept as four hand-edited Designer files. Run it from
the repository root after changing a text:  tools/formgen/commandsourceforms.py
"""
from xml.sax.saxutils import escape

HEAD = ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN" '
        '"http://www.w3.org/TR/REC-html40/strict.dtd">'
        '<html><head><meta name="qrichtext" content="1" /><style type="text/css">'
        'p, li { white-space: pre-wrap; }</style></head>'
        '<body style=" font-family:\'SimSun\'; font-size:9pt; font-weight:400; font-style:normal;">')
PSTYLE = ('margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; '
          '-qt-block-indent:0; text-indent:0px;')


def para(html):
    if html == '':
        return f'<p style="-qt-paragraph-type:empty; {PSTYLE}"><br /></p>'
    return f'<p style="{PSTYLE}">{html}</p>'


def span(text, size=None, weight=None, colour=None):
    style = ''
    if size:
        style += f' font-size:{size}pt;'
    if weight:
        style += f' font-weight:{weight};'
    if colour:
        style += f' color:{colour};'
    return f'<span style="{style}">{text}</span>'


def rich(paragraphs):
    return HEAD + ''.join(para(p) for p in paragraphs) + '</body></html>'


ZH_LONG = ('点击“' + span('确定配置', 12, 600, '#00ffff') + '”，将下发指令到驱动器中（用户将不能直接在就“'
           + span('监视器', colour='#ff007f') + '”进行相对应的控制），并另需点击“'
           + span('断电保存', 11, colour='#ff00ff') + '”，把配置写到驱动器记忆存储器中。')
ZH_SHORT = ('点击“' + span('确定配置', 12, 600, '#00ffff') + '”，将下发指令到驱动器中，并另需点击“'
            + span('断电保存', 11, colour='#ff00ff') + '”，把配置写到驱动器记忆存储器中。')
EN_LONG = ('Click &quot;' + span('config', 14, colour='#55ffff')
           + '&quot; to issue the command to the driver (the user will not be able to directly control the &quot;'
           + span('monitor', 14, colour='#ff5500') + '&quot;) and click &quot;'
           + span('EEPROM', 14, colour='#0055ff') + '&quot; to write the configuration to the drive memory.')
EN_SHORT = ('Click &quot;' + span('config', 14, colour='#55ffff')
            + '&quot; to issue the command to the driver and click &quot;'
            + span('EEPROM', 14, colour='#0055ff') + '&quot; to write the configuration to the drive memory.')


def string(text):
    return f'<string>{escape(text)}</string>'


def font(points):
    return f'<property name="font"><font><pointsize>{points}</pointsize></font></property>' if points else ''


def item(x):
    return f'<item>{x}</item>'


spacers = [0]


def spacer():
    spacers[0] += 1
    return (f'<spacer name="horizontalSpacer_{spacers[0]}"><property name="orientation"><enum>Qt::Horizontal</enum>'
            '</property><property name="sizeHint" stdset="0"><size><width>40</width><height>20</height>'
            '</size></property></spacer>')


def label(name, text, points=None):
    return f'<widget class="QLabel" name="{name}">{font(points)}<property name="text">{string(text)}</property></widget>'


def combo(name, items, points=None):
    its = ''.join(f'<item><property name="text">{string(t)}</property></item>' for t in items)
    return f'<widget class="QComboBox" name="{name}">{font(points)}{its}</widget>'


def spin(name):
    return (f'<widget class="QSpinBox" name="{name}"><property name="minimum"><number>1</number></property>'
            '<property name="maximum"><number>10000</number></property>'
            '<property name="singleStep"><number>1</number></property>'
            '<property name="value"><number>1</number></property></widget>')


def hbox(name, *children):
    return f'<layout class="QHBoxLayout" name="{name}">' + ''.join(item(c) for c in children) + '</layout>'


def textedit(name, html):
    return (f'<widget class="QTextEdit" name="{name}"><property name="frameShape"><enum>QFrame::StyledPanel</enum>'
            '</property><property name="frameShadow"><enum>QFrame::Raised</enum></property>'
            f'<property name="readOnly"><bool>true</bool></property><property name="html">{string(html)}</property></widget>')


def radio(name, text):
    return f'<widget class="QRadioButton" name="{name}"><property name="text">{string(text)}</property></widget>'


def form(cls, size, zh, en, rows, outer, inner, extra_props=''):
    pass  # spacer names stay unique across the whole run
    body = [textedit('textEdit', rich(zh)), textedit('textEdit_2', rich(en))] + rows
    group = (f'<widget class="QGroupBox" name="groupBox"><property name="title">{string("使能配置")}</property>'
             + hbox(outer, hbox(inner, radio('radioButton', '默认关使能'), radio('radioButton_2', '默认开使能'),
                                radio('radioButton_3', '外部数字IO控制'), radio('radioButton_4', '忽略此项')))
             + '</widget>')
    body.append(group)
    body.append(hbox('horizontalLayout', spacer(),
                     f'<widget class="QPushButton" name="pushButton">{font(16)}<property name="text">'
                     f'{string("确定配置")}</property></widget>', spacer()))
    w, h = size
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>{cls}</class>
 <widget class="QDialog" name="{cls}">
  <property name="geometry"><rect><x>0</x><y>0</y><width>{w}</width><height>{h}</height></rect></property>{extra_props}
  <property name="windowTitle"><string>Dialog</string></property>
  <layout class="QVBoxLayout" name="verticalLayout_2"><item><layout class="QVBoxLayout" name="verticalLayout">
{''.join(item(b) for b in body)}
  </layout></item></layout>
 </widget>
 <resources/>
 <connections/>
</ui>
'''


def write(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main():
    write('forms/directi_pulsedialog.ui', form(
        'Directi_pulseDialog', (1101, 761),
        ['传统型伺服驱动：支持差分脉冲输入模式、非差分脉冲输入模式', '',
         '电子齿轮比功能（仅在脉冲输入模式下有效）：驱动器接收到外部的1个脉冲，实际需要乘以电子齿轮比（电子齿轮分子0 / 电子齿轮分母），运算后作为电机脉冲给定。',
         '脉冲输入配置后（除了齿轮比），重新上电后生效', '', ZH_LONG, ''],
        ['Traditional servo drive: support differential pulse input mode and non differential pulse input mode', '',
         'Electronic gear ratio function (only valid in pulse input mode): the driver receives an external pulse, which is actually multiplied by the electronic gear ratio (electronic gear numerator 0 / electronic gear denominator) and is given as motor pulse after calculation.',
         'After pulse input configuration (except gear ratio), it takes effect after power on again', '', EN_LONG],
        [hbox('horizontalLayout_2'),
         hbox('horizontalLayout_4', label('label_2', '脉冲输入模式：'), combo('comboBox_3', ['方向+脉冲', 'A/B脉冲'], 12),
              hbox('horizontalLayout_3', label('label', '电子齿轮比：'), spin('spinBox'), label('label_4', '/'),
                   spin('spinBox_2'), spacer()), spacer()),
         hbox('horizontalLayout_5', label('label_3', 'Pulse input mode:'),
              combo('comboBox_5', ['Direction + pulse', 'A / B pulse'], 12),
              hbox('horizontalLayout_6', label('label_5', 'Electronic gear ratio:'), spin('spinBox_3'),
                   label('label_6', '/'), spin('spinBox_4'), spacer()), spacer()),
         combo('comboBox', ['位置环'], 13), combo('comboBox_4', ['Position loop'], 13)],
        'horizontalLayout_7', 'horizontalLayout_8'))

    policy = ('<property name="sizePolicy"><sizepolicy hsizetype="Preferred" vsizetype="Preferred">'
              '<horstretch>1</horstretch><verstretch>0</verstretch></sizepolicy></property>')
    write('forms/ain0_1configdialog.ui', form(
        'ain0_1configDialog', (949, 603),
        ['传统型伺服驱动：拥有2路独立的电压信号采用通道',
         '可在“' + span('只读参数', colour='#00ff7f') + '”分类，监测到当前外部给定的模拟输入电压值',
         '并在“' + span('DI/DO监视器', colour='#00ff7f') + '”分类，对模拟采用参数进行配置，如增益、偏移、死区等。', '',
         ZH_LONG, ''],
        ['Traditional servo drive: it has two independent voltage signal channels',
         'It can be classified in &quot;' + span('read only parameter', 11, colour='#00ff7f')
         + '&quot; to monitor the current external given analog input voltage value',
         'According to the classification of &quot;' + span('di / do monitor', 10, colour='#00ff7f')
         + '&quot;, parameters such as gain, offset and dead zone are used to configure the simulation.', EN_LONG],
        [hbox('horizontalLayout_3', label('label', '选择通道：'), combo('comboBox_2', ['模拟输入0通道', '模拟输入1通道'], 12),
              combo('comboBox', ['速度环', '力矩环'], 13), spacer()),
         hbox('horizontalLayout_4', label('label_2', '选择通道：'),
              combo('comboBox_3', ['Analog input 0 channel', 'Analog input 1 channel'], 12),
              combo('comboBox_4', ['Speed loop', 'Torque loop'], 13), spacer())],
        'horizontalLayout_5', 'horizontalLayout_2', policy))

    write('forms/pwminputdialog.ui', form(
        'PwmInputDialog', (806, 643),
        ['传统型伺服驱动：支持差分PWM输入模式、非差分PWM输入模式', '', '', '', ZH_LONG, ''],
        ['Traditional servo drive: support differential PWM input mode and non differential PWM input mode',
         '', '', '', EN_LONG],
        [hbox('horizontalLayout_2'), hbox('horizontalLayout_4'),
         hbox('horizontalLayout_5', hbox('horizontalLayout_6')),
         combo('comboBox', ['速度环', '力矩环'], 13), combo('comboBox_4', ['Speed loop', 'Torque loop'], 13)],
        'horizontalLayout_7', 'horizontalLayout_3'))

    write('forms/setusb_rs422_485dialog.ui', form(
        'SetUSB_RS422_485Dialog', (932, 717),
        ['必须将电机和驱动器匹配好，才能进入选择“位置环”、或者“速度环”，或者“力矩环”。',
         '“测试电流环”、“角度校准”：二者为内部运行模式(该模式的控制方向必须为CCW)，通常情况下，配套的电机和驱动器均已匹配调试好，使用者无需进入该模式。',
         '', '', ZH_SHORT, ''],
        ['The motor and driver must be matched well to select &quot;position loop&quot;, or &quot;speed loop&quot;, or &quot;torque loop&quot;.',
         '&quot;Test current loop&quot; and &quot;Electric angle to zero&quot;: the two modes are internal operation mode(the control direction of this mode must be CCW). Generally, the matching motor and driver have been matched and debugged, so users do not need to enter this mode.',
         '', EN_SHORT],
        [hbox('horizontalLayout_3', label('label', '选择工作模式：'),
              combo('comboBox', ['位置环', '速度环', '力矩环', '测试电流环（内部）', '角度校准（内部）'], 13),
              hbox('horizontalLayout_2', label('label_3', '控制方向：', 10)), combo('comboBox_2', ['CCW', 'CW']),
              spacer()),
         hbox('horizontalLayout_4', label('label_2', 'choose working mode:'),
              combo('comboBox_4', ['Position loop', 'Speed loop', 'Torque loop', 'Test current loop(internal)',
                                   'Electric angle to zero(internal)'], 13),
              hbox('horizontalLayout_5', label('label_4', 'Control direction:', 10)), combo('comboBox_3', ['CCW', 'CW']),
              spacer())],
        'horizontalLayout_7', 'horizontalLayout_8'))


if __name__ == '__main__':
    main()
