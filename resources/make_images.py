#!/usr/bin/python3
"""Draws the program's small icons into resources/images1 and images2.

The pictures are plain shapes of our own; run this again after changing one:
    /usr/bin/python3 resources/make_images.py
Needs Debian's python3-pil (only to redraw, not to build).
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))


def canvas(size=64):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def save(img, folder, name):
    img.save(os.path.join(HERE, folder, name), optimize=True)


def app_icon():
    img, d = canvas()
    d.ellipse((4, 4, 59, 59), fill=(30, 90, 170), outline=(10, 40, 90), width=3)
    d.ellipse((20, 20, 43, 43), fill=(235, 240, 250))
    d.line((32, 32, 50, 14), fill=(235, 240, 250), width=5)
    return img


def param_table():
    img, d = canvas()
    d.rectangle((6, 8, 57, 55), fill=(255, 255, 255), outline=(60, 60, 60), width=2)
    d.rectangle((6, 8, 57, 18), fill=(70, 130, 200))
    for y in (28, 38, 48):
        d.line((6, y, 57, y), fill=(120, 120, 120), width=1)
    d.line((24, 18, 24, 55), fill=(120, 120, 120), width=1)
    return img


def monitor(screen=(20, 120, 60), trace=(180, 255, 180)):
    img, d = canvas()
    d.rectangle((4, 8, 59, 46), fill=(40, 40, 40), outline=(20, 20, 20), width=2)
    d.rectangle((9, 13, 54, 41), fill=screen)
    d.line((12, 34, 22, 24, 30, 30, 40, 18, 51, 26), fill=trace, width=2)
    d.rectangle((26, 47, 37, 52), fill=(60, 60, 60))
    d.rectangle((16, 52, 47, 56), fill=(60, 60, 60))
    return img


def save_eeprom():
    img, d = canvas()
    d.rectangle((14, 10, 49, 53), fill=(50, 50, 60), outline=(20, 20, 20), width=2)
    for y in range(14, 52, 7):
        d.line((6, y, 14, y), fill=(180, 180, 180), width=2)
        d.line((49, y, 57, y), fill=(180, 180, 180), width=2)
    d.polygon(((32, 44), (22, 30), (28, 30), (28, 18), (36, 18), (36, 30), (42, 30)),
              fill=(250, 200, 40))
    return img


def config_dido():
    img, d = canvas()
    d.rectangle((6, 6, 57, 57), fill=(240, 240, 240), outline=(60, 60, 60), width=2)
    d.polygon(((10, 22), (30, 22), (30, 14), (42, 26), (30, 38), (30, 30), (10, 30)),
              fill=(40, 150, 60))
    d.polygon(((54, 42), (34, 42), (34, 34), (22, 46), (34, 58), (34, 50), (54, 50)),
              fill=(200, 60, 40))
    return img


def point(colour):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((1, 1, 14, 14), fill=colour, outline=(60, 60, 60))
    d.ellipse((4, 3, 8, 7), fill=(255, 255, 255, 160))
    return img


def error():
    img, d = canvas()
    d.ellipse((4, 4, 59, 59), fill=(210, 40, 40))
    d.line((20, 20, 43, 43), fill=(255, 255, 255), width=7)
    d.line((43, 20, 20, 43), fill=(255, 255, 255), width=7)
    return img


def warning():
    img, d = canvas()
    d.polygon(((32, 4), (60, 58), (4, 58)), fill=(250, 190, 20), outline=(120, 80, 0))
    d.rectangle((29, 20, 35, 42), fill=(30, 30, 30))
    d.rectangle((29, 47, 35, 53), fill=(30, 30, 30))
    return img


def information():
    img, d = canvas()
    d.ellipse((4, 4, 59, 59), fill=(40, 110, 210))
    d.rectangle((28, 27, 36, 50), fill=(255, 255, 255))
    d.ellipse((27, 12, 37, 22), fill=(255, 255, 255))
    return img


def exit_icon():
    img, d = canvas()
    d.rectangle((8, 6, 36, 58), fill=(150, 100, 60), outline=(80, 50, 20), width=2)
    d.ellipse((28, 30, 33, 35), fill=(250, 220, 90))
    d.polygon(((40, 28), (50, 28), (50, 20), (61, 32), (50, 44), (50, 36), (40, 36)),
              fill=(200, 40, 40))
    return img


def save_param():
    img, d = canvas()
    d.rectangle((8, 6, 55, 57), fill=(40, 90, 170), outline=(20, 40, 90), width=2)
    d.rectangle((16, 6, 47, 24), fill=(235, 240, 250))
    d.rectangle((36, 9, 43, 21), fill=(40, 90, 170))
    d.rectangle((15, 34, 48, 52), fill=(255, 255, 255))
    return img


def note_param():
    img, d = canvas()
    d.polygon(((10, 6), (44, 6), (54, 16), (54, 58), (10, 58)), fill=(255, 245, 170),
              outline=(120, 100, 30))
    for y in (22, 32, 42):
        d.line((17, y, 47, y), fill=(120, 100, 30), width=2)
    d.line((30, 52, 56, 26), fill=(60, 60, 200), width=5)
    return img


def read_param():
    img, d = canvas()
    d.rectangle((6, 34, 57, 57), fill=(60, 60, 70), outline=(20, 20, 20), width=2)
    d.polygon(((32, 6), (46, 22), (37, 22), (37, 36), (27, 36), (27, 22), (18, 22)),
              fill=(40, 160, 70))
    return img


def down_param():
    img, d = canvas()
    d.rectangle((6, 34, 57, 57), fill=(60, 60, 70), outline=(20, 20, 20), width=2)
    d.polygon(((32, 38), (46, 22), (37, 22), (37, 6), (27, 6), (27, 22), (18, 22)),
              fill=(220, 120, 30))
    return img


def log_on():
    img, d = canvas()
    d.ellipse((20, 6, 44, 30), fill=(70, 130, 200))
    d.pieslice((8, 30, 56, 78), 180, 360, fill=(70, 130, 200))
    d.ellipse((40, 38, 60, 58), fill=(40, 160, 70))
    return img


def log_out():
    img, d = canvas()
    d.ellipse((20, 6, 44, 30), fill=(150, 150, 150))
    d.pieslice((8, 30, 56, 78), 180, 360, fill=(150, 150, 150))
    d.ellipse((40, 38, 60, 58), fill=(210, 40, 40))
    return img


if __name__ == "__main__":
    save(app_icon(), "images1", "123.png")
    save(param_table(), "images2", "ParamTable1.png")
    save(monitor(), "images2", "Monitor2.png")
    save(save_eeprom(), "images2", "SaveEEP1.png")
    save(config_dido(), "images2", "Config_DiDo1.png")
    save(point((220, 30, 30)), "images2", "red_point_1.png")
    # The monitor's lamps, and its icon while the drive answers.
    save(point((40, 200, 60)), "images2", "green_point_1.png")
    save(point((235, 20, 20)), "images2", "red_point_2.png")
    save(monitor((30, 170, 230), (230, 255, 255)), "images2", "Monitor3.png")
    save(error(), "images2", "error1.png")
    save(warning(), "images2", "warning1.png")
    save(information(), "images2", "information1.png")
    save(exit_icon(), "images2", "exit1.png")
    save(save_param(), "images2", "SaveParam1.png")
    save(note_param(), "images2", "NoteParam1.png")
    save(read_param(), "images2", "ReadParam1.png")
    save(down_param(), "images2", "DownParam1.png")
    save(log_on(), "images2", "Log_on1.png")
    save(log_out(), "images2", "Log_out1.png")
