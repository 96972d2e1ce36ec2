#!/usr/bin/env python3
"""Writes the sample company files of data/sample/ (deterministic: the same
files every run). Usage: tools/make-sample-data.py [folder]"""
import random
import sys
from pathlib import Path

CRLF = "\r\n"

SAMPLE_ACCOUNTS = [
    # name, type, number, description, hidden
    ("Checking", "BANK", "1000", "Main operating account"),
    ("Savings", "BANK", "1050", "Money market savings"),
    ("Petty Cash", "BANK", "1100", "Cash drawer float"),
    ("Accounts Receivable", "AR", "1200", "Wholesale customers"),
    ("Inventory Asset", "OCASSET", "1300", "Bikes, parts and accessories on hand"),
    ("Prepaid Insurance", "OCASSET", "1350", "Insurance paid in advance"),
    ("Undeposited Funds", "OCASSET", "1400", "Receipts not yet banked"),
    ("Furniture and Equipment", "FIXASSET", "1500", "Shop fittings and tools"),
    ("Furniture and Equipment:Original Cost", "FIXASSET", "1510", ""),
    ("Furniture and Equipment:Accumulated Depreciation", "FIXASSET", "1520", ""),
    ("Security Deposits", "OASSET", "1800", "Lease deposit"),
    ("Accounts Payable", "AP", "2000", "Suppliers"),
    ("Visa Card", "CCARD", "2050", "Business credit card"),
    ("Payroll Liabilities", "OCLIAB", "2100", "Withholding and payroll taxes due"),
    ("Payroll Liabilities:Federal Withholding", "OCLIAB", "2110", ""),
    ("Payroll Liabilities:State Withholding", "OCLIAB", "2120", ""),
    ("Sales Tax Payable", "OCLIAB", "2200", "Sales tax collected"),
    ("Bank Loan", "LTLIAB", "2700", "Five-year equipment loan"),
    ("Opening Balance Equity", "EQUITY", "3000", "Balances brought in"),
    ("Owner's Equity", "EQUITY", "3100", ""),
    ("Owner's Equity:Owner's Contribution", "EQUITY", "3110", ""),
    ("Owner's Equity:Owner's Draw", "EQUITY", "3120", ""),
    ("Retained Earnings", "EQUITY", "3900", "Profit of earlier years"),
    ("Sales", "INC", "4000", "Sales of goods"),
    ("Sales:Retail", "INC", "4010", "Shop sales"),
    ("Sales:Wholesale", "INC", "4020", "Sales to other shops"),
    ("Service Income", "INC", "4100", "Repairs and fittings"),
    ("Cost of Goods Sold", "COGS", "5000", ""),
    ("Cost of Goods Sold:Bikes", "COGS", "5010", ""),
    ("Cost of Goods Sold:Parts and Accessories", "COGS", "5020", ""),
    ("Freight In", "COGS", "5100", "Carriage on purchases"),
    ("Advertising", "EXP", "6000", ""),
    ("Automobile", "EXP", "6100", "Delivery van"),
    ("Automobile:Fuel", "EXP", "6110", ""),
    ("Automobile:Insurance", "EXP", "6120", ""),
    ("Automobile:Repairs and Maintenance", "EXP", "6130", ""),
    ("Bank Service Charges", "EXP", "6200", ""),
    ("Depreciation Expense", "EXP", "6300", ""),
    ("Insurance", "EXP", "6400", ""),
    ("Insurance:Liability Insurance", "EXP", "6410", ""),
    ("Insurance:Workers Compensation", "EXP", "6420", ""),
    ("Payroll Expenses", "EXP", "6500", "Payroll service fees and other payroll costs"),
    ("Payroll Expenses:Wages", "EXP", "6510", ""),
    ("Payroll Expenses:Payroll Taxes", "EXP", "6520", ""),
    ("Rent", "EXP", "6600", "Shop lease"),
    ("Building", "EXP", "6700", ""),
    ("Building:Repairs and Maintenance", "EXP", "6710", ""),
    ("Building:Janitorial", "EXP", "6720", ""),
    ("Utilities", "EXP", "6800", ""),
    ("Utilities:Electricity", "EXP", "6810", ""),
    ("Utilities:Telephone", "EXP", "6820", ""),
    ("Utilities:Water", "EXP", "6830", ""),
    ("Office Supplies", "EXP", "6900", ""),
    ("Miscellaneous", "EXP", "6950", "No longer used", True),
    ("Interest Income", "EXINC", "7000", ""),
    ("Other Income", "EXINC", "7100", "Insurance refunds and the like"),
    ("Interest Expense", "EXEXP", "8000", ""),
    ("Penalties and Fines", "EXEXP", "8100", ""),
    ("Purchase Orders", "NONPOSTING", "9000", "Open purchase orders"),
    ("Estimates", "NONPOSTING", "9100", "Open estimates"),
]

SAMPLE_CLASSES = ["Overhead", "Retail", "Retail:Downtown", "Retail:Waterfront",
                  "Retail:Waterfront:Kiosk", "Wholesale"]

SECOND_ACCOUNTS = [
    ("Business Checking", "BANK", "", "Main account"),
    ("Cash Register", "BANK", "", ""),
    ("Customer Accounts", "AR", "", ""),
    ("Ovens and Mixers", "FIXASSET", "", ""),
    ("Supplier Accounts", "AP", "", ""),
    ("Owner Investment", "EQUITY", "", ""),
    ("Retained Earnings", "EQUITY", "", ""),
    ("Bakery Sales", "INC", "", ""),
    ("Bakery Sales:Bread", "INC", "", ""),
    ("Bakery Sales:Cakes", "INC", "", ""),
    ("Catering", "INC", "", ""),
    ("Ingredients", "COGS", "", ""),
    ("Rent", "EXP", "", ""),
    ("Utilities", "EXP", "", "Own postings are the standing charges"),
    ("Utilities:Electric", "EXP", "", ""),
    ("Utilities:Gas", "EXP", "", ""),
    ("Wages", "EXP", "", ""),
    ("Interest Earned", "EXINC", "", ""),
]


class Book:
    def __init__(self, seed):
        self.random = random.Random(seed)
        self.lines = []
        self.doc = 1000

    def cents(self, low, high):
        return self.random.randint(int(low * 100), int(high * 100))

    def txn(self, date, kind, splits, memo="", doc=True):
        """splits: (account, cents, class); the amounts must add up to zero."""
        assert sum(s[1] for s in splits) == 0, (date, kind, splits)
        number = ""
        if doc:
            self.doc += 1
            number = str(self.doc)
        for i, (account, amount, cls) in enumerate(splits):
            record = "TRNS" if i == 0 else "SPL"
            self.lines.append("\t".join([record, kind, date, account, cls, money(amount), number, memo]))
        self.lines.append("ENDTRNS")


def money(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return f"{sign}{cents // 100}.{cents % 100:02d}"


def header_lines(company, sample, accounts, classes):
    out = ["!COMPANY\tNAME\tSAMPLE", f"COMPANY\t{company}\t{'Y' if sample else 'N'}",
           "!ACCNT\tNAME\tACCNTTYPE\tACCNUM\tDESC\tHIDDEN"]
    for entry in accounts:
        name, kind, number, desc = entry[:4]
        hidden = "Y" if len(entry) > 4 and entry[4] else "N"
        out.append("\t".join(["ACCNT", name, kind, number, desc, hidden]))
    if classes:
        out.append("!CLASS\tNAME\tHIDDEN")
        out += [f"CLASS\t{c}\tN" for c in classes]
    out += ["!TRNS\tTRNSTYPE\tDATE\tACCNT\tCLASS\tAMOUNT\tDOCNUM\tMEMO",
            "!SPL\tTRNSTYPE\tDATE\tACCNT\tCLASS\tAMOUNT\tDOCNUM\tMEMO",
            "!ENDTRNS"]
    return out


def d(year, month, day):
    return f"{month}/{day}/{year}"


def sample_year(book):
    b = book
    # Balances brought in at the end of 2012, and a little December 2012 trade,
    # so that 2013 starts with retained earnings.
    b.txn(d(2012, 12, 1), "GENERAL JOURNAL", [
        ("Checking", 2500000, ""), ("Savings", 1500000, ""), ("Petty Cash", 20000, ""),
        ("Inventory Asset", 4200000, ""), ("Furniture and Equipment:Original Cost", 3600000, ""),
        ("Security Deposits", 300000, ""), ("Bank Loan", -4000000, ""),
        ("Opening Balance Equity", -8120000, "")], "Opening balances")
    b.txn(d(2012, 12, 14), "DEPOSIT", [("Checking", 1854000, ""), ("Sales:Retail", -1716667, "Retail:Downtown"),
                                        ("Sales Tax Payable", -137333, "")], "December shop takings")
    b.txn(d(2012, 12, 20), "GENERAL JOURNAL", [("Cost of Goods Sold:Bikes", 900000, "Retail:Downtown"),
                                                ("Inventory Asset", -900000, "")], "December cost of sales")
    b.txn(d(2012, 12, 28), "CHECK", [("Rent", 350000, "Overhead"), ("Checking", -350000, "")], "December rent")
    b.txn(d(2012, 12, 31), "GENERAL JOURNAL", [("Opening Balance Equity", 8120000, ""),
                                                ("Owner's Equity:Owner's Contribution", -8120000, "")],
          "Close opening balance equity")

    stores = ["Retail:Downtown", "Retail:Waterfront", "Retail:Waterfront:Kiosk"]
    for month in range(1, 13):
        season = 1.0 + 0.6 * (month in (4, 5, 6, 7, 8)) - 0.3 * (month in (1, 2, 12))
        for week, day in enumerate((5, 12, 19, 26)):
            for store in stores:
                if store.endswith("Kiosk") and month in (1, 2, 11, 12):
                    continue
                net = int(b.cents(2500, 6000) * season * (0.4 if store.endswith("Kiosk") else 1))
                tax = net * 8 // 100
                b.txn(d(2013, month, day), "DEPOSIT", [("Checking", net + tax, ""), ("Sales:Retail", -net, store),
                                                       ("Sales Tax Payable", -tax, "")], "Weekly shop takings")
                cost = net * 55 // 100
                bikes = cost * 70 // 100
                b.txn(d(2013, month, day), "GENERAL JOURNAL", [
                    ("Cost of Goods Sold:Bikes", bikes, store),
                    ("Cost of Goods Sold:Parts and Accessories", cost - bikes, store),
                    ("Inventory Asset", -cost, "")], "Cost of weekly sales")
            service = b.cents(600, 1800)
            b.txn(d(2013, month, day + 1), "CASH SALE", [("Undeposited Funds", service, ""),
                                                         ("Service Income", -service, "Retail:Downtown")], "Repairs")
            b.txn(d(2013, month, day + 2), "DEPOSIT", [("Checking", service, ""), ("Undeposited Funds", -service, "")],
                  "Bank repair takings")
        # Gift vouchers and sundry sales post to the parent account itself.
        voucher = b.cents(300, 900)
        b.txn(d(2013, month, 15), "SALES RECEIPT", [("Checking", voucher, ""), ("Sales", -voucher, "Retail")],
              "Gift vouchers redeemed")
        # Wholesale: invoice early in the month, paid next month.
        wholesale = b.cents(8000, 16000)
        b.txn(d(2013, month, 3), "INVOICE", [("Accounts Receivable", wholesale, ""),
                                             ("Sales:Wholesale", -wholesale, "Wholesale")], "Trade order")
        b.txn(d(2013, month, 3), "GENERAL JOURNAL", [("Cost of Goods Sold:Bikes", wholesale * 62 // 100, "Wholesale"),
                                                     ("Inventory Asset", -(wholesale * 62 // 100), "")], "Trade cost")
        if month > 1:
            b.txn(d(2013, month, 2), "PAYMENT", [("Checking", last_wholesale, ""),
                                                 ("Accounts Receivable", -last_wholesale, "")], "Trade receipt")
        last_wholesale = wholesale
        # Stock purchases on account, with freight, paid the month after.
        stock = b.cents(30000, 45000)
        freight = b.cents(400, 900)
        b.txn(d(2013, month, 8), "BILL", [("Accounts Payable", -(stock + freight), ""), ("Inventory Asset", stock, ""),
                                          ("Freight In", freight, "Overhead")], "Stock delivery")
        if month > 1:
            b.txn(d(2013, month, 6), "BILLPMT", [("Checking", -last_bill, ""), ("Accounts Payable", last_bill, "")],
                  "Pay supplier")
        last_bill = stock + freight
        po = b.cents(5000, 9000)
        b.txn(d(2013, month, 9), "PURCHORD", [("Purchase Orders", -po, ""), ("Purchase Orders", po, "")],
              "Order for next month")
        # Overheads.
        b.txn(d(2013, month, 1), "CHECK", [("Checking", -350000, ""), ("Rent", 350000, "Overhead")], "Shop rent")
        elec, phone, water = b.cents(300, 700), b.cents(120, 180), b.cents(60, 110)
        b.txn(d(2013, month, 18), "CHECK", [("Checking", -(elec + phone + water), ""),
                                            ("Utilities:Electricity", elec, "Overhead"),
                                            ("Utilities:Telephone", phone, "Overhead"),
                                            ("Utilities:Water", water, "Overhead")], "Utility bills")
        fuel = b.cents(180, 320)
        ads = b.cents(250, 900)
        b.txn(d(2013, month, 21), "CREDIT CARD", [("Visa Card", -(fuel + ads), ""), ("Automobile:Fuel", fuel, "Wholesale"),
                                                  ("Advertising", ads, "Retail")], "Card purchases")
        if month > 1:
            b.txn(d(2013, month, 25), "CHECK", [("Checking", -last_card, ""), ("Visa Card", last_card, "")],
                  "Pay card statement")
        last_card = fuel + ads
        # Insurance paid yearly in January, spread monthly.
        if month == 1:
            b.txn(d(2013, 1, 4), "CHECK", [("Checking", -540000, ""), ("Prepaid Insurance", 540000, "")],
                  "Annual insurance premium")
        b.txn(d(2013, month, 28), "GENERAL JOURNAL", [("Insurance:Liability Insurance", 25000, "Overhead"),
                                                      ("Insurance:Workers Compensation", 12500, "Overhead"),
                                                      ("Automobile:Insurance", 7500, "Wholesale"),
                                                      ("Prepaid Insurance", -45000, "")], "Insurance for the month")
        # Payroll twice a month; withholding paid over the next month.
        for day in (14, 28):
            wages = b.cents(6200, 6800)
            federal, state = wages * 12 // 100, wages * 4 // 100
            taxes = wages * 765 // 10000
            b.txn(d(2013, month, day), "PAYCHECK", [
                ("Payroll Expenses:Wages", wages, "Overhead"), ("Payroll Expenses:Payroll Taxes", taxes, "Overhead"),
                ("Payroll Liabilities:Federal Withholding", -(federal + taxes), ""),
                ("Payroll Liabilities:State Withholding", -state, ""),
                ("Checking", -(wages - federal - state), "")], "Payroll")
        fee = 4500
        b.txn(d(2013, month, 28), "CHECK", [("Payroll Expenses", fee, "Overhead"), ("Checking", -fee, "")],
              "Payroll service fee")
        if month > 1:
            b.txn(d(2013, month, 10), "LIAB CHECK", [("Checking", -last_payroll[0] - last_payroll[1], ""),
                                                     ("Payroll Liabilities:Federal Withholding", last_payroll[0], ""),
                                                     ("Payroll Liabilities:State Withholding", last_payroll[1], "")],
                  "Withholding deposit")
        # Withholding owed for the month, paid over the next month.
        last_payroll = payroll_owed(b.lines, month)
        # Loan: principal and interest.
        interest = 4000000 * 6 // 100 // 12
        b.txn(d(2013, month, 15), "CHECK", [("Checking", -(60000 + interest), ""), ("Bank Loan", 60000, ""),
                                            ("Interest Expense", interest, "Overhead")], "Loan repayment")
        saving_interest = b.cents(30, 60)
        b.txn(d(2013, month, 30 if month != 2 else 28), "DEPOSIT", [("Savings", saving_interest, ""),
                                                                    ("Interest Income", -saving_interest, "")],
              "Savings interest", doc=False)
        b.txn(d(2013, month, 30 if month != 2 else 28), "GENERAL JOURNAL", [
            ("Depreciation Expense", 30000, "Overhead"),
            ("Furniture and Equipment:Accumulated Depreciation", -30000, "")], "Monthly depreciation")
        charge = b.cents(15, 40)
        b.txn(d(2013, month, 27), "CHECK", [("Checking", -charge, ""), ("Bank Service Charges", charge, "Overhead")],
              "Bank charges", doc=False)
        draw = 250000
        b.txn(d(2013, month, 29 if month != 2 else 27), "CHECK",
              [("Checking", -draw, ""), ("Owner's Equity:Owner's Draw", draw, "")], "Owner's draw")
        supplies = b.cents(40, 120)
        b.txn(d(2013, month, 11), "CHECK", [("Petty Cash", -supplies, ""), ("Office Supplies", supplies, "Overhead")],
              "Stationery from petty cash")
        b.txn(d(2013, month, 11), "TRANSFER", [("Checking", -supplies, ""), ("Petty Cash", supplies, "")],
              "Top up petty cash")
        if month % 3 == 0:
            owed = sales_tax_owed(b.lines)
            b.txn(d(2013, month, 20), "SALES TAX PAYMENT", [("Checking", -owed, ""), ("Sales Tax Payable", owed, "")],
                  "Quarterly sales tax")
    # One-off items.
    b.txn(d(2013, 3, 12), "CHECK", [("Checking", -85000, ""), ("Automobile:Repairs and Maintenance", 85000, "Wholesale")],
          "Van service")
    b.txn(d(2013, 6, 17), "CHECK", [("Checking", -142000, ""), ("Building:Repairs and Maintenance", 142000, "Overhead")],
          "Roof repair")
    for month in range(1, 13):
        b.txn(d(2013, month, 16), "CHECK", [("Checking", -18000, ""), ("Building:Janitorial", 18000, "Overhead")],
              "Cleaning")
    b.txn(d(2013, 5, 9), "CHECK", [("Checking", -7500, ""), ("Penalties and Fines", 7500, "Overhead")],
          "Late filing penalty")
    b.txn(d(2013, 9, 23), "DEPOSIT", [("Checking", 64000, ""), ("Other Income", -64000, "")], "Insurance refund")
    b.txn(d(2013, 7, 1), "CHECK", [("Checking", -480000, ""), ("Furniture and Equipment:Original Cost", 480000, "")],
          "Workshop stand and tools")
    b.txn(d(2013, 8, 5), "GENERAL JOURNAL", [("Owner's Equity:Owner's Contribution", -1000000, ""),
                                             ("Savings", 1000000, "")], "Owner puts in savings")
    b.txn(d(2013, 10, 3), "ESTIMATE", [("Estimates", 250000, ""), ("Estimates", -250000, "")], "Fleet quote", doc=False)


def payroll_owed(lines, month):
    federal = state = 0
    for line in lines:
        fields = line.split("\t")
        if len(fields) < 6 or fields[1] != "PAYCHECK" or not fields[2].startswith(f"{month}/"):
            continue
        if not fields[2].endswith("/2013"):
            continue
        cents = to_cents(fields[5])
        if fields[3] == "Payroll Liabilities:Federal Withholding":
            federal -= cents
        elif fields[3] == "Payroll Liabilities:State Withholding":
            state -= cents
    return federal, state


def sales_tax_owed(lines):
    owed = 0
    for line in lines:
        fields = line.split("\t")
        if len(fields) >= 6 and fields[3] == "Sales Tax Payable":
            owed -= to_cents(fields[5])
    return owed


def to_cents(text):
    negative = text.startswith("-")
    whole, frac = text.lstrip("-").split(".")
    value = int(whole) * 100 + int(frac)
    return -value if negative else value


def second_year(book):
    b = book
    b.txn(d(2013, 1, 1), "GENERAL JOURNAL", [("Business Checking", 800000, ""), ("Ovens and Mixers", 1500000, ""),
                                            ("Owner Investment", -2300000, "")], "Opening balances")
    for month in range(1, 7):
        bread, cakes = b.cents(3000, 4500), b.cents(1500, 3000)
        b.txn(d(2013, month, 10), "DEPOSIT", [("Cash Register", bread + cakes, ""), ("Bakery Sales:Bread", -bread, ""),
                                              ("Bakery Sales:Cakes", -cakes, "")], "Counter sales")
        b.txn(d(2013, month, 11), "TRANSFER", [("Business Checking", bread + cakes, ""),
                                               ("Cash Register", -(bread + cakes), "")], "Bank the takings")
        sundry = b.cents(100, 300)
        b.txn(d(2013, month, 12), "DEPOSIT", [("Business Checking", sundry, ""), ("Bakery Sales", -sundry, "")],
              "Coffee and sundries")
        catering = b.cents(800, 2000)
        b.txn(d(2013, month, 15), "INVOICE", [("Customer Accounts", catering, ""), ("Catering", -catering, "")],
              "Office lunch")
        b.txn(d(2013, month, 25), "PAYMENT", [("Business Checking", catering, ""), ("Customer Accounts", -catering, "")],
              "Catering paid")
        flour = b.cents(1200, 1800)
        b.txn(d(2013, month, 5), "BILL", [("Supplier Accounts", -flour, ""), ("Ingredients", flour, "")], "Mill delivery")
        b.txn(d(2013, month, 20), "BILLPMT", [("Business Checking", -flour, ""), ("Supplier Accounts", flour, "")],
              "Pay mill")
        b.txn(d(2013, month, 1), "CHECK", [("Business Checking", -120000, ""), ("Rent", 120000, "")], "Rent")
        standing, elec, gas = 2500, b.cents(150, 250), b.cents(200, 400)
        b.txn(d(2013, month, 18), "CHECK", [("Business Checking", -(standing + elec + gas), ""),
                                            ("Utilities", standing, ""), ("Utilities:Electric", elec, ""),
                                            ("Utilities:Gas", gas, "")], "Energy bill")
        wages = b.cents(2500, 2900)
        b.txn(d(2013, month, 28), "CHECK", [("Business Checking", -wages, ""), ("Wages", wages, "")], "Wages")
        b.txn(d(2013, month, 28), "DEPOSIT", [("Business Checking", 150, ""), ("Interest Earned", -150, "")],
              "Interest", doc=False)


def write(path, lines):
    path.write_bytes((CRLF.join(lines) + CRLF).encode("utf-8"))


def budget_lines(sample_book_accounts):
    r = random.Random(2013)
    out = ["!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\tACCNTNT\tACCNTNTSPLITTIME",
           "HDR\tQuickBooks\tVersion 13.0\tRelease R1\t1\t12/15/2012\t1355576400\tN\t0",
           "!BUD\tACCNT\tPERIOD" + "\tAMOUNT" * 12 + "\tSTARTDATE\tCLASS"]

    def bud(account, monthly, cls=None, sign=1):
        amounts = [money(sign * int(monthly * (1 + r.uniform(-0.1, 0.1)) * 100)) for _ in range(12)]
        fields = ["BUD", account, "MONTH"] + amounts + ["1/1/2013"]
        if cls is not None:
            fields.append(cls)
        out.append("\t".join(fields))

    for store, size in (("Retail:Downtown", 18000), ("Retail:Waterfront", 16000), ("Retail:Waterfront:Kiosk", 5000)):
        bud("Sales:Retail", size, store, -1)
    bud("Sales:Wholesale", 12000, "Wholesale", -1)
    bud("Sales", 600, "Retail", -1)
    bud("Service Income", 4800, "Retail:Downtown", -1)
    bud("Cost of Goods Sold:Bikes", 27000)
    bud("Cost of Goods Sold:Parts and Accessories", 9000)
    bud("Freight In", 650, "Overhead")
    bud("Advertising", 550, "Retail")
    bud("Automobile:Fuel", 250, "Wholesale")
    bud("Rent", 3500, "Overhead")
    bud("Utilities:Electricity", 500, "Overhead")
    bud("Utilities:Telephone", 150, "Overhead")
    bud("Payroll Expenses:Wages", 13000, "Overhead")
    bud("Payroll Expenses:Payroll Taxes", 1000, "Overhead")
    bud("Insurance:Liability Insurance", 250, "Overhead")
    bud("Depreciation Expense", 300, "Overhead")
    bud("Interest Income", 45, None, -1)
    bud("Interest Expense", 200, "Overhead")
    return out


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "sample")
    folder.mkdir(parents=True, exist_ok=True)
    sample = Book(2013)
    sample_year(sample)
    write(folder / "sample-company.iif",
          header_lines("Harbor Lane Cycles", True, SAMPLE_ACCOUNTS, SAMPLE_CLASSES) + sample.lines)
    write(folder / "sample-budget-2013.iif", budget_lines(SAMPLE_ACCOUNTS))
    second = Book(7)
    second_year(second)
    write(folder / "second-company.iif", header_lines("Maple Street Bakery", False, SECOND_ACCOUNTS, []) + second.lines)


if __name__ == "__main__":
    main()
