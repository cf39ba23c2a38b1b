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


def monitor_small():
    # The tool-bar picture of the monitor: a screen with a trace.
    img, d = canvas()
    d.rectangle((4, 8, 59, 46), fill=(50, 50, 55), outline=(20, 20, 20), width=2)
    d.rectangle((9, 13, 54, 41), fill=(30, 90, 170))
    d.line((12, 30, 20, 30, 26, 18, 34, 38, 40, 26, 51, 26), fill=(250, 250, 250), width=2)
    d.rectangle((26, 47, 37, 52), fill=(60, 60, 60))
    d.rectangle((16, 52, 47, 56), fill=(60, 60, 60))
    return img


def fixture_test():
    img, d = canvas()
    d.rectangle((8, 30, 56, 56), fill=(90, 90, 100), outline=(30, 30, 30), width=2)
    for x in (16, 28, 40):
        d.line((x + 4, 30, x + 4, 14), fill=(200, 170, 40), width=3)
        d.ellipse((x, 8, x + 8, 16), fill=(200, 170, 40))
    return img


def version_number():
    img, d = canvas()
    d.rectangle((10, 6, 54, 58), fill=(255, 255, 255), outline=(60, 60, 60), width=2)
    d.rectangle((10, 6, 54, 16), fill=(40, 140, 90))
    d.text((16, 24), "V2.3", fill=(30, 30, 30))
    d.line((16, 44, 48, 44), fill=(120, 120, 120), width=2)
    return img


def alarm():
    img, d = canvas()
    d.pieslice((10, 8, 54, 52), 180, 360, fill=(230, 60, 40))
    d.rectangle((10, 30, 54, 48), fill=(230, 60, 40))
    d.rectangle((6, 48, 58, 56), fill=(80, 80, 80))
    d.ellipse((24, 18, 30, 24), fill=(255, 220, 200))
    return img


def oscilloscope():
    img, d = canvas()
    d.rectangle((4, 6, 59, 57), fill=(20, 30, 30), outline=(90, 90, 90), width=2)
    for x in (18, 32, 46):
        d.line((x, 8, x, 55), fill=(50, 80, 70), width=1)
    for y in (19, 32, 45):
        d.line((6, y, 57, y), fill=(50, 80, 70), width=1)
    pts = [(6 + i, 32 - int(14 * __import__("math").sin(i / 8.0))) for i in range(0, 52, 2)]
    d.line(pts, fill=(250, 230, 60), width=2)
    return img


def communication():
    img, d = canvas()
    d.rectangle((4, 20, 22, 44), fill=(70, 70, 80), outline=(20, 20, 20), width=2)
    d.rectangle((42, 20, 60, 44), fill=(70, 70, 80), outline=(20, 20, 20), width=2)
    d.polygon(((22, 26), (36, 26), (36, 20), (42, 29), (36, 36), (36, 31), (22, 31)),
              fill=(40, 160, 70))
    d.polygon(((42, 38), (28, 38), (28, 44), (22, 35), (28, 28), (28, 33), (42, 33)),
              fill=(40, 110, 210))
    return img


def wizard():
    img, d = canvas()
    d.line((12, 52, 44, 20), fill=(120, 80, 40), width=6)
    for cx, cy in ((48, 14), (54, 26), (36, 8)):
        d.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=(250, 200, 40))
    return img


def start_icon():
    img, d = canvas()
    d.ellipse((4, 4, 59, 59), fill=(40, 160, 70), outline=(20, 90, 40), width=3)
    d.polygon(((24, 16), (24, 48), (50, 32)), fill=(250, 250, 250))
    return img


def settings(colour):
    import math
    img, d = canvas()
    cx = cy = 32
    teeth = []
    for i in range(16):
        a = i * math.pi / 8
        r = 28 if i % 2 == 0 else 20
        teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(teeth, fill=colour)
    d.ellipse((cx - 16, cy - 16, cx + 16, cy + 16), fill=colour)
    d.ellipse((cx - 7, cy - 7, cx + 7, cy + 7), fill=(0, 0, 0, 0))
    return img


# The busy animations: one horizontal strip of equal frames per kind, in the
# sizes the widget cuts (frames x step wide, as high as the widget).
ANIMATIONS = [
    # file name, frame step, height, frames, colour, style
    ("lb_ballon_white.png", 35, 35, 40, (250, 250, 250), "spinner"),
    ("lb_cicle_blue.png", 58, 58, 12, (30, 110, 220), "spinner"),
    ("lb_rice_font_white.png", 26, 26, 8, (250, 250, 250), "spinner"),
    ("lb_rice_font_black.png", 16, 16, 8, (20, 20, 20), "spinner"),
    ("lb_rice_font_black_big.png", 42, 42, 12, (20, 20, 20), "spinner"),
    ("lb_hourglass_white.png", 38, 38, 16, (250, 250, 250), "hourglass"),
    ("lb_radio_blue.png", 14, 14, 10, (30, 110, 220), "pulse"),
    ("lb_check_blue.png", 93, 93, 22, (30, 110, 220), "spinner"),
    ("lb_record_red.png", 30, 30, 5, (220, 30, 30), "pulse"),
    ("lb_close_white.png", 350, 50, 12, (250, 250, 250), "bar"),
]


def animation_frame(d, x0, step, h, index, frames, colour, style):
    import math
    r, g, b = colour
    if style == "spinner":
        cx, cy = x0 + step / 2.0, h / 2.0
        radius = min(step, h) * 0.36
        dot = max(1.5, min(step, h) * 0.09)
        for k in range(frames):
            # The dot of this frame is solid; the ones behind it fade out.
            age = (index - k) % frames
            alpha = max(40, 255 - age * (215 // max(1, frames - 1)))
            a = 2 * math.pi * k / frames - math.pi / 2
            px, py = cx + radius * math.cos(a), cy + radius * math.sin(a)
            d.ellipse((px - dot, py - dot, px + dot, py + dot), fill=(r, g, b, alpha))
    elif style == "hourglass":
        # Sand runs from the upper bulb into the lower one.
        mid = h // 2
        d.polygon(((x0 + 4, 2), (x0 + step - 5, 2), (x0 + step // 2, mid)),
                  outline=(r, g, b, 255))
        d.polygon(((x0 + 4, h - 3), (x0 + step - 5, h - 3), (x0 + step // 2, mid)),
                  outline=(r, g, b, 255))
        run = (mid - 4) * index // (frames - 1)
        d.rectangle((x0 + step // 2 - 3, 3 + run, x0 + step // 2 + 3, mid - 1),
                    fill=(r, g, b, 140))
        d.rectangle((x0 + step // 2 - 3, h - 4 - run, x0 + step // 2 + 3, h - 4),
                    fill=(r, g, b, 220))
    elif style == "pulse":
        cx, cy = x0 + step / 2.0, h / 2.0
        radius = (min(step, h) / 2.0 - 1) * (0.35 + 0.65 * index / max(1, frames - 1))
        alpha = 255 - 150 * index // max(1, frames - 1)
        d.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=(r, g, b, alpha))
    else:  # bar
        d.rectangle((x0 + 4, h // 2 - 6, x0 + step - 5, h // 2 + 6), outline=(r, g, b, 255))
        filled = (step - 12) * (index + 1) // frames
        d.rectangle((x0 + 6, h // 2 - 4, x0 + 6 + filled, h // 2 + 4), fill=(r, g, b, 220))


def animation_strip(step, h, frames, colour, style):
    img = Image.new("RGBA", (step * frames, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for i in range(frames):
        animation_frame(d, i * step, step, h, i, frames, colour, style)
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
    save(monitor_small(), "images2", "Monitor1.png")
    save(fixture_test(), "images2", "fixture_test1.png")
    save(version_number(), "images2", "version_number1.png")
    save(alarm(), "images2", "alarm1.png")
    save(oscilloscope(), "images2", "oscilloscope1.png")
    save(communication(), "images2", "communication1.png")
    save(wizard(), "images2", "wizard1.png")
    save(start_icon(), "images2", "start1.png")
    save(settings((90, 100, 120)), "images2", "settings1.png")
    save(settings((200, 120, 40)), "images2", "settings2.png")
    for name, step, height, frames, colour, style in ANIMATIONS:
        save(animation_strip(step, height, frames, colour, style), "images1", name)
