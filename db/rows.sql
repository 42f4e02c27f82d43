-- Starting rows of the tables that ship filled.

-- Standard maintenance items. MType groups the items: 1 engine and fuel,
-- 2 brakes, 3 tires and wheels, 4 body and interior, 5 drivetrain,
-- 6 electrical, 7 chassis, steering and exhaust. GenInt is the general
-- interval in miles, GenIntStr says it in words.
INSERT INTO vehmtmpl (MDesc, UserEntered, FreqMiles, FreqMons, MType, FreqKms, FreqKMons, GenInt, GenIntStr) VALUES
('Change engine oil and filter', 0, 5000, 6, 1, 8000, 6, 5000, 'Every 5,000 miles (8,000 km) or 6 months'),
('Check tire pressure and tread depth', 0, 1000, 1, 3, 1600, 1, 1000, 'Every 1,000 miles (1,600 km) or every month'),
('Rotate tires', 0, 7500, 6, 3, 12000, 6, 7500, 'Every 7,500 miles (12,000 km) or 6 months'),
('Lubricate chassis and suspension fittings', 0, 7500, 6, 7, 12000, 6, 7500, 'Every 7,500 miles (12,000 km) or 6 months'),
('Inspect lights, horn and turn signals', 0, 6000, 6, 6, 10000, 6, 6000, 'Every 6,000 miles (10,000 km) or 6 months'),
('Replace windshield wiper blades', 0, 12000, 12, 4, 20000, 12, 12000, 'Every 12,000 miles (20,000 km) or every year'),
('Test battery and clean terminals', 0, 12000, 12, 6, 20000, 12, 12000, 'Every 12,000 miles (20,000 km) or every year'),
('Inspect brake pads, shoes and rotors', 0, 15000, 12, 2, 24000, 12, 15000, 'Every 15,000 miles (24,000 km) or every year'),
('Replace engine air filter', 0, 15000, 12, 1, 24000, 12, 15000, 'Every 15,000 miles (24,000 km) or every year'),
('Replace cabin air filter', 0, 15000, 12, 4, 24000, 12, 15000, 'Every 15,000 miles (24,000 km) or every year'),
('Inspect drive belts and hoses', 0, 15000, 12, 1, 24000, 12, 15000, 'Every 15,000 miles (24,000 km) or every year'),
('Check wheel alignment', 0, 20000, 24, 3, 32000, 24, 20000, 'Every 20,000 miles (32,000 km) or 2 years'),
('Replace brake fluid', 0, 30000, 24, 2, 48000, 24, 30000, 'Every 30,000 miles (48,000 km) or 2 years'),
('Replace fuel filter', 0, 30000, 24, 1, 48000, 24, 30000, 'Every 30,000 miles (48,000 km) or 2 years'),
('Inspect steering and suspension', 0, 30000, 24, 7, 48000, 24, 30000, 'Every 30,000 miles (48,000 km) or 2 years'),
('Inspect exhaust system', 0, 30000, 24, 7, 48000, 24, 30000, 'Every 30,000 miles (48,000 km) or 2 years'),
('Replace differential fluid', 0, 30000, 36, 5, 48000, 36, 30000, 'Every 30,000 miles (48,000 km) or 3 years'),
('Replace power steering fluid', 0, 50000, 48, 7, 80000, 48, 50000, 'Every 50,000 miles (80,000 km) or 4 years'),
('Replace automatic transmission fluid and filter', 0, 60000, 48, 5, 96000, 48, 60000, 'Every 60,000 miles (96,000 km) or 4 years'),
('Flush and replace engine coolant', 0, 60000, 60, 1, 96000, 60, 60000, 'Every 60,000 miles (96,000 km) or 5 years'),
('Replace spark plugs', 0, 60000, 60, 1, 96000, 60, 60000, 'Every 60,000 miles (96,000 km) or 5 years'),
('Replace timing belt', 0, 90000, 84, 1, 150000, 84, 90000, 'Every 90,000 miles (150,000 km) or 7 years');

-- Standard business expense types.
INSERT INTO vbextype (ExType, UserEntered) VALUES
('Fuel', 0),
('Oil and lubrication', 0),
('Maintenance', 0),
('Repairs', 0),
('Tires', 0),
('Car washes', 0),
('Insurance', 0),
('Registration and license fees', 0),
('Parking', 0),
('Tolls', 0),
('Garage rent', 0),
('Loan interest', 0),
('Lease payments', 0),
('Depreciation', 0),
('Other', 0);

-- Business categories (list 11). Id 0 is the category this program selects,
-- id 5 the one the sibling health program selects.
INSERT INTO Choices (ChoiceID, ComponentID, ItemName, UserDefined) VALUES
(0, 11, 'Automobile', 0),
(1, 11, 'Clothing & personal care', 0),
(2, 11, 'Entertainment', 0),
(3, 11, 'Financial & business', 0),
(4, 11, 'Food', 0),
(5, 11, 'Health & fitness', 0),
(6, 11, 'Just for kids', 0),
(7, 11, 'Legal & professional', 0),
(8, 11, 'Others', 0),
(9, 11, 'Pets', 0),
(10, 11, 'Property maintenance', 0),
(11, 11, 'Travel', 0);

-- Category names for the address book: row n names category n - 1, so row 0
-- is "no category".
INSERT INTO CATEGORY (CategoryNo, CategoryName) VALUES
(0, '<none>'),
(1, 'Automobile'),
(2, 'Clothing & personal care'),
(3, 'Entertainment'),
(4, 'Financial & business'),
(5, 'Food'),
(6, 'Health & fitness'),
(7, 'Just for kids'),
(8, 'Legal & professional'),
(9, 'Others'),
(10, 'Pets'),
(11, 'Property maintenance'),
(12, 'Travel');

-- Columns the address book can show (at most 18; row 1, the name, is always first).
INSERT INTO BZSFIELD (SelectID, OrderNo, Field, DBField) VALUES
(1, 1, 'Name', 'BusinessName'),
(2, 2, 'Category', 'CategoryNo'),
(3, 3, 'Contact Person', 'Contacts'),
(4, 4, 'Street Address', 'Addr'),
(5, 5, 'City', 'City'),
(6, 6, 'State', 'State'),
(7, 7, 'Zip', 'Zip'),
(8, 0, 'Country', 'Country'),
(9, 8, 'Phone', 'Phone1'),
(10, 0, 'Phone 2', 'Phone2'),
(11, 9, 'Fax', 'Fax'),
(12, 0, 'Mobile', 'Mobile'),
(13, 0, 'Pager', 'Pager'),
(14, 10, 'Email', 'Email'),
(15, 11, 'Web page', 'WebURL'),
(16, 0, 'Operation Hours', 'OpHours'),
(17, 0, 'Map Direction', 'MapDirection'),
(18, 0, 'Notes', 'Note');

-- Property 5: the database version. Property 102, object 1: the backup
-- password as a salted PBKDF2-SHA256 digest ("PBKDF2-SHA256:iterations:salt:digest",
-- hex); this row is the digest of the "no password" value, ten blanks, made
-- with one round: there is no secret to slow a guess at.
INSERT INTO GENERIC (PropertyType, ObjID, StrProperty, IntProperty) VALUES
(5, 0, '1', 0),
(102, 1, 'PBKDF2-SHA256:1:4d6f627269766578:8bee9c52360337942b08a0920b48ca6d83a4fd55802fadd9c29cf6b80a31757e', 0);

-- The last alarm id given out.
INSERT INTO Alarmid (AlarmID) VALUES (0);
