#!/usr/bin/env python3
"""Writes the help pages (help/*.html) from their sources in help/source/.

    python3 scripts/helpPages.py          writes the pages
    python3 scripts/helpPages.py --check  says which pages differ from their sources (exit 1)

A source file is one chapter of the contents. Its first line is "# Chapter title"; the lines up to
the first topic are the chapter's introduction. A topic starts with "= Title", followed by header
lines up to a blank line:

    file: name            the page is name.html (else made from the title)
    keys: WORD WORD       the keywords whose help opens this page
    see: target target    "See also" links (a page name or a keyword)
    numbers: 2002 2003    a message topic: one page topic-N.html for each number
    2002: Title           the title of that number's page (else the topic's title)
    kind: Warning         what the numbers are (Error, Warning, Notice, Link error, Run-time error)

The body is blocks separated by blank lines:
    ## Heading
    - list item (a line indented by two spaces goes on)
    | table | row         (the first row is the header)
    syntax:               indented lines shown as the statement's form
    example:              indented lines: a program that runs; then
    output:               indented lines: what it prints (compared by the tests), and/or
    errors:               indented lines: the messages it gives
    code:                 indented lines shown as they are
    any other lines       a paragraph
Inside text `code` is set as code, [[target]] and [[target|text]] link to a page or a keyword's page.
"""
import html
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "help", "source")
OUT = os.path.join(ROOT, "help")


class Topic:
    def __init__(self, title, chapter):
        self.title = title
        self.chapter = chapter
        self.file = None
        self.keys = []
        self.see = []
        self.numbers = []
        self.numberTitles = {}
        self.kind = ""
        self.body = []


class Chapter:
    def __init__(self, title, file):
        self.title = title
        self.file = file
        self.intro = []
        self.topics = []


def slug(text):
    s = re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")
    return s or "page"


def readChapters():
    chapters = []
    for name in sorted(os.listdir(SOURCE)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(SOURCE, name), encoding="utf-8") as f:
            lines = f.read().split("\n")
        if not lines or not lines[0].startswith("# "):
            sys.exit(f"{name}: the first line must be '# Chapter title'")
        chapter = Chapter(lines[0][2:].strip(), "chapter-" + slug(name[:-4].split("-", 1)[-1]))
        chapters.append(chapter)
        topic = None
        inHeader = False
        for line in lines[1:]:
            if line.startswith("= "):
                topic = Topic(line[2:].strip(), chapter)
                chapter.topics.append(topic)
                inHeader = True
                continue
            if topic is None:
                chapter.intro.append(line)
                continue
            if inHeader:
                if not line.strip():
                    inHeader = False
                    continue
                key, _, value = line.partition(":")
                key, value = key.strip(), value.strip()
                if key == "file":
                    topic.file = value
                elif key == "keys":
                    topic.keys = value.split()
                elif key == "see":
                    topic.see = value.split()
                elif key == "numbers":
                    topic.numbers = [int(n) for n in value.split()]
                elif key == "kind":
                    topic.kind = value
                elif key.isdigit():
                    topic.numberTitles[int(key)] = value
                else:
                    sys.exit(f"{name}: unknown header line '{line}' in '{topic.title}'")
                continue
            topic.body.append(line)
        for t in chapter.topics:
            if not t.file:
                t.file = "topic-%d" % t.numbers[0] if len(t.numbers) == 1 else slug(t.title)
    return chapters


def blocks(lines):
    block = []
    for line in lines:
        if line.strip():
            block.append(line)
        elif block:
            yield block
            block = []
    if block:
        yield block


class Pages:
    def __init__(self, chapters):
        self.chapters = chapters
        self.byFile = {}
        self.byKey = {}
        for c in chapters:
            for t in c.topics:
                if t.file in self.byFile or t.file in ("index", "keywords") or t.file.startswith("chapter-"):
                    sys.exit(f"two pages are written to {t.file}.html")
                self.byFile[t.file] = t
                for k in t.keys:
                    if k.upper() in self.byKey:
                        sys.exit(f"keyword {k} has two pages: {self.byKey[k.upper()].file} and {t.file}")
                    self.byKey[k.upper()] = t

    def target(self, name):
        if name in self.byFile:
            return name + ".html", self.byFile[name].title
        for c in self.chapters:
            if name in (c.file, c.file[len("chapter-"):]):
                return c.file + ".html", c.title
        if name.upper() in self.byKey:
            t = self.byKey[name.upper()]
            return t.file + ".html", name.upper()
        if re.fullmatch(r"topic-\d+", name):
            return name + ".html", "message " + name[len("topic-"):]
        if name == "index":
            return "index.html", "Contents"
        if name == "keywords":
            return "keywords.html", "Keywords from A to Z"
        sys.exit(f"a link goes to '{name}', which is no page and no keyword")

    def inline(self, text):
        out = []
        pos = 0
        for m in re.finditer(r"`([^`]*)`|\[\[([^\]|]+)(?:\|([^\]]+))?\]\]", text):
            out.append(html.escape(text[pos:m.start()], quote=False))
            if m.group(1) is not None:
                out.append("<code>" + html.escape(m.group(1), quote=False) + "</code>")
            else:
                href, title = self.target(m.group(2).strip())
                out.append('<a href="%s">%s</a>' % (href, html.escape(m.group(3) or title, quote=False)))
            pos = m.end()
        out.append(html.escape(text[pos:], quote=False))
        return "".join(out)

    def body(self, lines):
        out = []
        for block in blocks(lines):
            first = block[0]
            if first.startswith("## "):
                out.append("<h2>%s</h2>" % self.inline(first[3:]))
                if len(block) > 1:
                    out.append("<p>%s</p>" % self.inline(" ".join(l.strip() for l in block[1:])))
            elif first.startswith("- "):
                items = []
                for l in block:
                    if l.startswith("- "):
                        items.append(l[2:].strip())
                    else:
                        items[-1] += " " + l.strip()
                out.append("<ul>" + "".join("<li>%s</li>" % self.inline(i) for i in items) + "</ul>")
            elif first.startswith("|"):
                rows = [[c.strip() for c in l.strip().strip("|").split("|")] for l in block]
                t = ['<table border="1" cellspacing="0">']
                t.append("<tr>" + "".join("<th>%s</th>" % self.inline(c) for c in rows[0]) + "</tr>")
                for r in rows[1:]:
                    t.append("<tr>" + "".join("<td>%s</td>" % self.inline(c) for c in r) + "</tr>")
                t.append("</table>")
                out.append("".join(t))
            elif first.rstrip() in ("syntax:", "example:", "code:", "output:", "errors:"):
                out.extend(self.codeBlocks(block))
            else:
                out.append("<p>%s</p>" % self.inline(" ".join(l.strip() for l in block)))
        return out

    def codeBlocks(self, block):
        out = []
        captions = {"syntax": "Form:", "example": "Example:", "output": "It prints:", "errors": "It gives:",
                    "code": None}
        kind = None
        text = []

        def flush():
            if kind is None:
                return
            if captions[kind]:
                out.append('<p class="caption"><b>%s</b></p>' % captions[kind])
            out.append('<pre class="%s">%s</pre>' % (kind, html.escape("\n".join(text), quote=False)))

        for l in block:
            if l.rstrip() in ("syntax:", "example:", "code:", "output:", "errors:"):
                flush()
                kind = l.strip()[:-1]
                text = []
            elif l.startswith("  "):
                text.append(l[2:].rstrip())
            else:
                sys.exit(f"a code block's line is not indented: '{l}'")
        flush()
        return out

    def page(self, title, keys, parts):
        head = ['<!DOCTYPE html>', '<html><head><meta charset="utf-8">',
                "<title>%s</title>" % html.escape(title, quote=False)]
        if keys:
            head.append('<meta name="keywords" content="%s">' % " ".join(keys))
        head.append("</head><body>")
        return "\n".join(head + parts + ["</body></html>", ""])

    def nav(self, chapter):
        return '<p class="nav"><a href="index.html">Contents</a> | <a href="%s.html">%s</a></p>' % (
            chapter.file, html.escape(chapter.title, quote=False))

    def seeAlso(self, t):
        if not t.see:
            return []
        links = []
        for s in t.see:
            href, title = self.target(s)
            links.append('<a href="%s">%s</a>' % (href, html.escape(title, quote=False)))
        return ["<p>See also: %s.</p>" % ", ".join(links)]

    def topicPages(self, t):
        body = self.body(t.body)
        if not t.numbers:
            parts = ["<h1>%s</h1>" % html.escape(t.title, quote=False)] + body + self.seeAlso(t) + [self.nav(t.chapter)]
            return {t.file + ".html": self.page(t.title, t.keys, parts)}
        pages = {}
        for n in t.numbers:
            title = t.numberTitles.get(n, t.title)
            full = "%s %d: %s" % (t.kind, n, title)
            parts = ["<h1>%s</h1>" % html.escape(full, quote=False)]
            if len(t.numbers) > 1:
                others = ['<a href="topic-%d.html">%d</a>' % (m, m) for m in t.numbers if m != n]
                parts.append("<p><i>%s.</i> Related messages: %s.</p>" % (html.escape(t.title, quote=False),
                                                                          ", ".join(others)))
            parts += body + self.seeAlso(t) + [self.nav(t.chapter)]
            pages["topic-%d.html" % n] = self.page(full, [], parts)
        return pages

    def topicLinks(self, c):
        items = []
        for t in c.topics:
            if t.numbers:
                for n in t.numbers:
                    items.append('<li><a href="topic-%d.html">%d %s</a></li>' % (
                        n, n, html.escape(t.numberTitles.get(n, t.title), quote=False)))
            else:
                items.append('<li><a href="%s.html">%s</a></li>' % (t.file, html.escape(t.title, quote=False)))
        return "<ul>" + "".join(items) + "</ul>"

    def all(self):
        pages = {}
        contents = ["<h1>Cavorin Help</h1>",
                    "<p>Cavorin is a desktop environment for numerical computing: programs in its own language "
                    "run beside two documents, the Report and the Draft. These pages describe the language, "
                    "the desktop and every message Cavorin gives. Type in the Search field to find a topic; "
                    "in the program editor, Ctrl+F1 or a right click on a word opens that word's page, and F1 on a "
                    "message in the message pane opens that message's topic.</p>",
                    '<p><a href="keywords.html">Keywords from A to Z</a></p>']
        for c in self.chapters:
            contents.append('<h2><a href="%s.html">%s</a></h2>' % (c.file, html.escape(c.title, quote=False)))
            contents.append(self.topicLinks(c))
            parts = ["<h1>%s</h1>" % html.escape(c.title, quote=False)] + self.body(c.intro)
            parts += [self.topicLinks(c), '<p class="nav"><a href="index.html">Contents</a></p>']
            pages[c.file + ".html"] = self.page(c.title, [], parts)
            for t in c.topics:
                for name, text in self.topicPages(t).items():
                    if name in pages:
                        sys.exit(f"two topics are written to {name}")
                    pages[name] = text
        pages["index.html"] = self.page("Contents", [], contents)
        rows = ['<tr><td><a href="%s.html">%s</a></td><td>%s</td></tr>' % (
            self.byKey[k].file, k, html.escape(self.byKey[k].title, quote=False)) for k in sorted(self.byKey)]
        pages["keywords.html"] = self.page("Keywords from A to Z", [], [
            "<h1>Keywords from A to Z</h1>", "<p>Every word of the language and the page that describes it.</p>",
            '<table border="1" cellspacing="0">' + "".join(rows) + "</table>",
            '<p class="nav"><a href="index.html">Contents</a></p>'])
        return pages


def main():
    check = "--check" in sys.argv[1:]
    pages = Pages(readChapters()).all()
    existing = {f for f in os.listdir(OUT) if f.endswith(".html")}
    differ = []
    for name, text in sorted(pages.items()):
        path = os.path.join(OUT, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            differ.append(name)
            if not check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    stale = sorted(existing - set(pages))
    for name in stale:
        differ.append(name + " (no longer made)")
        if not check:
            os.remove(os.path.join(OUT, name))
    if check and differ:
        print("help pages differ from help/source (run python3 scripts/helpPages.py):")
        for d in differ:
            print("  " + d)
        return 1
    print("%d help pages%s" % (len(pages), ", %d written" % len(differ) if not check else ", current"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
