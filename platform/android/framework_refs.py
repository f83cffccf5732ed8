#!/usr/bin/env python3
"""Checks the activity's smali against the platform's public API before it is assembled.

usage: framework_refs.py API_TXT SMALI_DIR

smali takes any name it is given, and no phone is at hand to find a misspelt one: a call to a
method the platform does not have fails only on the phone, and an override with a wrong
signature is never called at all. This reads the platform's API listing (api/current.txt of
Debian's android-platform-frameworks-base, the release framework-res comes from) and fails,
naming file and line, on
  - a class, method, constructor or field of android.*, java.* ... that the listing lacks;
  - a method of one of our classes that extends a platform class, not private, static or a
    constructor, that overrides nothing there (every such method here is an override).
"""
import re
import sys
from pathlib import Path

PRIMITIVES = {"boolean": "Z", "byte": "B", "char": "C", "short": "S", "int": "I", "long": "J",
              "float": "F", "double": "D", "void": "V"}


class Api:
    """The classes of the listing by descriptor, each with its supertypes and members."""

    def __init__(self, text):
        self.classes = {}  # "Landroid/app/Activity;" -> dict(supers=[...], methods=set(), fields=set())
        self.packages = set(re.findall(r"^package ([\w.]+) \{", text, re.M))
        self.params = {}
        current = None
        package = ""
        for line in text.splitlines():
            head = re.match(r"^package ([\w.]+) \{", line)
            if head:
                package = head.group(1)
                continue
            cls = re.match(r"^  (?:[\w@.]+ )*?(?:class|interface|enum|@interface) ([\w.]+)(<.*?>)?( .*)? \{$", line)
            if cls:
                name = cls.group(1)
                self.params = self._type_params(cls.group(2) or "")
                supers = []
                rest = cls.group(3) or ""
                for part in re.findall(r"(?:extends|implements) ([^{]*?)(?= extends| implements|$)", rest):
                    supers += [self.descriptor(t) for t in self._split_types(part)]
                if "interface" not in line.split(name)[0]:
                    supers.append("Ljava/lang/Object;")
                current = {"supers": supers, "methods": set(), "fields": set()}
                self.classes["L" + package.replace(".", "/") + "/" + name.replace(".", "$") + ";"] = current
                continue
            member = re.match(r"^    (ctor|method|field|enum_constant) (.*);$", line)
            if member and current is not None:
                kind, body = member.groups()
                body = self._without_annotations(body)
                if kind in ("field", "enum_constant"):
                    decl = body.split(" = ")[0].split()
                    current["fields"].add(decl[-1] + ":" + self.descriptor(decl[-2]))
                    continue
                head, args = body.split("(", 1)
                words = head.split()
                method_params = self._type_params(next((w for w in words if w.startswith("<")), ""))
                args = [self.descriptor(a, method_params) for a in self._split_types(args.rsplit(")", 1)[0])]
                if kind == "ctor":
                    current["methods"].add("<init>(" + "".join(args) + ")V")
                else:
                    ret = self.descriptor(words[-2], method_params)
                    current["methods"].add(words[-1] + "(" + "".join(args) + ")" + ret)

    @staticmethod
    def _without_annotations(text):
        """Drops @Name and @Name(...) with their arguments, which may nest and quote."""
        out, i = "", 0
        while i < len(text):
            if text[i] != "@":
                out += text[i]
                i += 1
                continue
            i = re.match(r"@[\w.]*", text[i:]).end() + i
            depth, quoted = 0, False
            while i < len(text) and (depth or text[i] == "("):
                quoted ^= text[i] == '"'
                depth += not quoted and text[i] == "("
                depth -= not quoted and text[i] == ")"
                i += 1
            i += i < len(text) and text[i] == " "
        return out

    @staticmethod
    def _split_types(text):
        """Comma-separated types, commas inside <...> kept."""
        out, depth, word = [], 0, ""
        for ch in text:
            depth += ch == "<"
            depth -= ch == ">"
            if ch in ", " and depth == 0:
                if word:
                    out.append(word)
                word = ""
            else:
                word += ch
        return out + ([word] if word else [])

    def _type_params(self, text):
        """<T extends X, U> -> {T: X, U: Object}: a type variable is erased to its bound."""
        found = {}
        for part in self._split_types(text[1:-1]) if text else []:
            if part not in ("extends", "super", "&"):
                found.setdefault(part, "java.lang.Object")
        bounds = re.findall(r"(\w+) extends ([\w.]+)", text)
        found.update(dict(bounds))
        return found

    def descriptor(self, java_type, method_params=None):
        java_type = re.sub(r"<.*>", "", java_type)
        dims = java_type.count("[]") + java_type.endswith("...")
        base = java_type.replace("[]", "").replace("...", "")
        variables = dict(self.params, **(method_params or {}))
        while base in variables:
            base = variables[base] if variables[base] != base else "java.lang.Object"
        if base in PRIMITIVES:
            return "[" * dims + PRIMITIVES[base]
        if "." not in base:
            base = "java.lang." + base
        parts = base.split(".")
        for cut in range(len(parts) - 1, 0, -1):  # the longest package prefix; the rest nests
            if ".".join(parts[:cut]) in self.packages:
                return "[" * dims + "L" + "/".join(parts[:cut]) + "/" + "$".join(parts[cut:]) + ";"
        return "[" * dims + "L" + base.replace(".", "/") + ";"

    def lineage(self, cls):
        """The class and everything above it, nearest first."""
        seen, todo = [], [cls]
        while todo:
            name = todo.pop(0)
            if name in self.classes and name not in seen:
                seen.append(name)
                todo += self.classes[name]["supers"]
        return seen

    def has(self, cls, kind, member, own_only=False):
        for name in ([cls] if own_only else self.lineage(cls)):
            if member in self.classes.get(name, {}).get(kind, ()):
                return True
        return False


CLASS = re.compile(r"L[\w/$]+;")
REF = re.compile(r"(L[\w/$]+;)->([\w<>$]+)(\(.*?\)\S+|:\S+)")


def check(api, smali_dir):
    errors = []
    for path in sorted(Path(smali_dir).rglob("*.smali")):
        text = path.read_text()
        ours = re.search(r"^\.class .*?(L\S+;)", text, re.M).group(1)
        parent = re.search(r"^\.super (L\S+;)", text, re.M).group(1)
        for number, line in enumerate(text.splitlines(), 1):
            where = f"{path}:{number}"
            code = line.split("#", 1)[0]
            for cls in sorted(set(CLASS.findall(code))):
                if not cls.startswith("Ldev/bulwark/") and cls not in api.classes:
                    errors.append(f"{where}: {cls} is not in the platform's API")
            for cls, name, rest in REF.findall(code):
                if cls.startswith("Ldev/bulwark/") or cls not in api.classes:
                    continue
                if rest.startswith(":"):
                    if not api.has(cls, "fields", name + rest):
                        errors.append(f"{where}: {cls} has no field {name}{rest}")
                elif not api.has(cls, "methods", name + rest, own_only=name == "<init>"):
                    errors.append(f"{where}: {cls} has no method {name}{rest}")
            method = re.match(r"^\.method (.*?)(\S+\(.*)$", line)
            if method and parent in api.classes and parent != "Ljava/lang/Object;":
                flags, signature = method.groups()
                if not re.search(r"\b(private|static|constructor)\b", flags) and \
                        not api.has(parent, "methods", signature):
                    errors.append(f"{where}: {ours} {signature} overrides nothing of {parent}")
    return errors


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    api = Api(Path(sys.argv[1]).read_text())
    errors = check(api, sys.argv[2])
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
