#!/usr/bin/python3
# Fixtures of tst_workbook: makes every workbook into the folder given as
# argument; with "dump FILE" prints what openpyxl reads from FILE as JSON.
# Run by the test with /usr/bin/python3 (openpyxl, xlwt).
import json, os, sys, zipfile

def fixtures(out):
    import openpyxl, xlwt
    header = ["Address", "Name", None, "Decimal place"]
    values = ["100A", "速度", 1, 0.5, True, False, -12, 3.0517578125e-05, 1e20, 123456789012]

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "参数"
    ws.append(header)
    ws.append(values)
    ws.cell(5, 3, "end")
    second = wb.create_sheet("Second")
    second["A1"] = "x"
    second["B2"] = 2
    wb.save(os.path.join(out, "openpyxl.xlsx"))

    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("参数")
    for r, row in enumerate([header, values]):
        for c, v in enumerate(row):
            if v is not None:
                sheet.write(r, c, v)
    sheet.write(4, 2, "end")
    sheet2 = book.add_sheet("Second")
    sheet2.write(0, 0, "x")
    sheet2.write(1, 1, 2)
    book.save(os.path.join(out, "xlwt.xls"))

    good = open(os.path.join(out, "openpyxl.xlsx"), "rb").read()
    with open(os.path.join(out, "zip-named.xls"), "wb") as f:
        f.write(good)
    with open(os.path.join(out, "ole-named.xlsx"), "wb") as f:
        f.write(open(os.path.join(out, "xlwt.xls"), "rb").read())

    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
    root_rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rId1" Type="%s/officeDocument" Target="%s"/></Relationships>')

    def package(name, sheets, shared=None, workbook=None, rels=None, stored=False,
                main="xl/workbook.xml"):
        # sheets: list of (sheet name, part file name under xl/worksheets/, xml body)
        if workbook is None:
            workbook = ('<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                        'xmlns:rr="%s"><x:sheets>' % rel)
            for i, (sheet_name, _, _) in enumerate(sheets):
                workbook += '<x:sheet name="%s" sheetId="%d" rr:id="rId%d"/>' % (sheet_name, i + 1, i + 1)
            workbook += '</x:sheets></x:workbook>'
        if rels is None:
            rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            for i, (_, part, _) in enumerate(sheets):
                rels += '<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/%s"/>' % (
                    i + 1, rel, part)
            if shared is not None:
                rels += '<Relationship Id="rIdS" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % rel
            rels += '</Relationships>'
        method = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
        with zipfile.ZipFile(os.path.join(out, name), "w", method) as z:
            z.writestr("[Content_Types].xml", "<Types/>")
            z.writestr("_rels/.rels", root_rels % (rel, main))
            z.writestr(main, workbook)
            z.writestr("xl/_rels/workbook.xml.rels", rels)
            if shared is not None:
                z.writestr("xl/sharedStrings.xml", shared)
            for _, part, body in sheets:
                z.writestr("xl/worksheets/" + part, body)

    def sheet(cells):
        return '<worksheet %s><dimension ref="A1:Z9"/><sheetData>%s</sheetData></worksheet>' % (ns, cells)

    one_cell = sheet('<row r="1"><c r="A1"><v>1</v></c></row>')

    # Workbook order differs from part order; an absolute target; shared,
    # rich and inline strings; cells without references; cached formula values.
    shared = ('<sst %s count="4294967295" uniqueCount="4294967295"><si><t>plain</t></si>'
              '<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space="preserve">text </t></r>'
              '<rPh sb="0" eb="1"><t>PHONETIC</t></rPh></si><si><t/></si></sst>' % ns)
    later = sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
                  '<row><c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c><c><v>7</v></c>'
                  '<c r="C2"><f>1+1</f><v>2</v></c><c r="D2" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>'
                  '<c r="E2" t="e"><v>#DIV/0!</v></c><c r="F2" t="b"><v>1</v></c><c r="G2" s="1"/></row>'
                  '<row r="3"><c r="B3" t="s"><v>2</v></c></row>')
    early = sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>early</t></is></c></row>'
                  '<row r="1048576"><c r="XFD1048576"><v>9</v></c></row>')
    workbook = ('<workbook %s xmlns:r="%s"><sheets><sheet name="Later" sheetId="2" r:id="rId2"/>'
                '<sheet name="Early" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel))
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="%s/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
            '<Relationship Id="rId3" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
            '</Relationships>' % (rel, rel, rel))
    package("handmade.xlsx", [("Early", "sheet1.xml", early), ("Later", "sheet2.xml", later)],
            shared=shared, workbook=workbook, rels=rels)

    # Damaged files.
    open(os.path.join(out, "empty.xlsx"), "wb").close()
    with open(os.path.join(out, "text.xlsx"), "w") as f:
        f.write("Address,Name\n100A,speed\n")
    with open(os.path.join(out, "half.xlsx"), "wb") as f:
        f.write(good[:len(good) // 2])
    with open(os.path.join(out, "no-end-record.xlsx"), "wb") as f:
        f.write(good[:-10])
    with open(os.path.join(out, "ole-garbage.xls"), "wb") as f:
        f.write(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(range(256)) * 8)
    xls = open(os.path.join(out, "xlwt.xls"), "rb").read()
    with open(os.path.join(out, "half.xls"), "wb") as f:
        f.write(xls[:len(xls) // 2])

    # Stored and deflated sheet data overwritten in the middle: CRC and
    # inflate errors.
    for name, stored in (("crc.xlsx", True), ("inflate.xlsx", False)):
        body = sheet('<row r="1"><c r="A1"><v>1</v></c></row>' * 2000)
        package(name, [("S", "sheet1.xml", body)], stored=stored)
        data = bytearray(open(os.path.join(out, name), "rb").read())
        with zipfile.ZipFile(os.path.join(out, name)) as z:
            info = z.getinfo("xl/worksheets/sheet1.xml")
        start = info.header_offset + 30 + len(info.filename) + len(info.extra)
        middle = start + info.compress_size // 2
        data[middle:middle + 64] = b"\xff" * 64
        open(os.path.join(out, name), "wb").write(bytes(data))

    with zipfile.ZipFile(os.path.join(out, "plain.zip"), "w") as z:
        z.writestr("readme.txt", "not a workbook")
    with zipfile.ZipFile(os.path.join(out, "document.docx"), "w") as z:
        z.writestr("_rels/.rels", root_rels % (rel, "word/document.xml"))
        z.writestr("word/document.xml", "<document/>")
    package("not-wellformed.xlsx", [("S", "sheet1.xml",
            '<worksheet %s><sheetData><row r="1"><c r="A1"><v>1</v></row></sheetData></worksheet>' % ns)])
    package("cut-xml.xlsx", [("S", "sheet1.xml", one_cell[:len(one_cell) - 30])])
    package("bad-workbook-xml.xlsx", [("S", "sheet1.xml", one_cell)], workbook="<workbook><sheets>")
    package("no-sheets.xlsx", [], workbook='<workbook %s><sheets/></workbook>' % ns)
    package("missing-part.xlsx", [("S", "sheet1.xml", one_cell)],
            rels=('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                  '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/gone.xml"/>'
                  '</Relationships>' % rel))
    package("unresolved-id.xlsx", [("S", "sheet1.xml", one_cell)],
            workbook='<workbook %s xmlns:r="%s"><sheets><sheet name="S" r:id="rId9"/></sheets></workbook>'
            % (ns, rel))
    for name, ref in (("ref-row0", "A0"), ("ref-col", "XFE1"), ("ref-row", "A1048577"),
                      ("ref-long", "A99999999999999999999"), ("ref-letters", "AAAAAAAAAAAAAAAAAAAAAAAA1"),
                      ("ref-digits-first", "1A"), ("ref-empty", "")):
        package(name + ".xlsx", [("S", "sheet1.xml", sheet('<row r="1"><c r="%s"><v>1</v></c></row>' % ref))])
    for name, row in (("row-zero", "0"), ("row-big", "1048577"), ("row-text", "x")):
        package(name + ".xlsx", [("S", "sheet1.xml", sheet('<row r="%s"><c><v>1</v></c></row>' % row))])
    package("too-many-columns.xlsx", [("S", "sheet1.xml", sheet('<row r="1">' + '<c><v>1</v></c>' * 16385 + '</row>'))])
    package("bad-number.xlsx", [("S", "sheet1.xml", sheet('<row r="1"><c r="A1"><v>1O0</v></c></row>'))])
    package("bad-boolean.xlsx", [("S", "sheet1.xml", sheet('<row r="1"><c r="A1" t="b"><v>yes</v></c></row>'))])
    huge_count = '<sst %s count="99999999999999999" uniqueCount="99999999999999999"><si><t>only</t></si></sst>' % ns
    package("huge-sst-count.xlsx", [("S", "sheet1.xml", sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'))],
            shared=huge_count)
    package("sst-index.xlsx", [("S", "sheet1.xml", sheet('<row r="1"><c r="A1" t="s"><v>1000000000</v></c></row>'))],
            shared=huge_count)
    package("sst-broken.xlsx", [("S", "sheet1.xml", one_cell)], shared='<sst %s><si><t>a</si></sst>' % ns)
    lol = ('<!DOCTYPE w [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">'
           '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">'
           '<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]>')
    package("entities.xlsx", [("S", "sheet1.xml",
            lol + sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>&e;</t></is></c></row>'))])
    deep = '<x>' * 200000 + '</x>' * 200000
    package("deep.xlsx", [("S", "sheet1.xml",
            sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>deep</t>%s</is></c></row>' % deep))])
    package("deep-unclosed.xlsx", [("S", "sheet1.xml", sheet('<row r="1"><c r="A1">' + '<x>' * 200000))])
    package("bomb.xlsx", [("S", "sheet1.xml", sheet('') + ' ' * (200 * 1024 * 1024))])
    package("second-broken.xlsx", [("Good", "sheet1.xml", one_cell), ("Bad", "sheet2.xml", "<worksheet>")])

    # Two entries of one name: other tools read the second, libzip finds the
    # first.
    package("duplicate-entry.xlsx", [("S", "sheet1.xml", one_cell)])
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with zipfile.ZipFile(os.path.join(out, "duplicate-entry.xlsx"), "a") as z:
            z.writestr("xl/worksheets/sheet1.xml",
                       sheet('<row r="1"><c r="A1"><v>2</v></c></row>'))
    # Far more cells, strings or text than a parameter workbook holds; each
    # compresses to little.
    package("many-cells.xlsx", [("S", "sheet1.xml", sheet(
        ''.join('<row>' + '<c><v>1</v></c>' * 100 + '</row>' for _ in range(6000))))])
    package("many-strings.xlsx", [("S", "sheet1.xml", one_cell)],
            shared='<sst %s>%s</sst>' % (ns, '<si><t>x</t></si>' * 300000))
    package("long-texts.xlsx", [("S", "sheet1.xml", sheet(
        '<row r="1">' + '<c t="inlineStr"><is><t>%s</t></is></c>' % ('x' * 32767) * 600 + '</row>'))])
    # Three .xls sheets of 180,000 small numbers each: every sheet alone is
    # within bounds, the workbook is not.
    book = xlwt.Workbook()
    for s in range(3):
        ws = book.add_sheet("S%d" % s)
        for r in range(60000):
            row = ws.row(r)
            for c in range(3):
                row.set_cell_number(c, r + c)
    book.save(os.path.join(out, "many-cells.xls"))

def dump(path):
    import openpyxl
    import io
    # From the bytes: openpyxl judges a file by its name, the program by content.
    wb = openpyxl.load_workbook(io.BytesIO(open(path, "rb").read()))
    result = {"sheets": wb.sheetnames, "cells": [], "rows": {}, "columns": {}}
    ws = wb.worksheets[0]
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            color = lambda x: x.rgb if x is not None and x.type == "rgb" else None
            result["cells"].append({
                "ref": c.coordinate, "value": c.value, "type": type(c.value).__name__,
                "size": c.font.sz, "bold": bool(c.font.b), "color": color(c.font.color),
                "horizontal": c.alignment.horizontal, "vertical": c.alignment.vertical,
                "pattern": c.fill.patternType, "fill": color(c.fill.fgColor),
                "right": c.border.right.style, "rightColor": color(c.border.right.color),
                "bottom": c.border.bottom.style, "bottomColor": color(c.border.bottom.color)})
    for r, d in ws.row_dimensions.items():
        if d.height is not None:
            result["rows"][str(r)] = d.height
    for k, d in ws.column_dimensions.items():
        if d.customWidth:
            result["columns"][k] = d.width
    print(json.dumps(result, ensure_ascii=False))

if sys.argv[1] == "dump":
    dump(sys.argv[2])
else:
    fixtures(sys.argv[1])
